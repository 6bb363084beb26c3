// Throughput of Rijndael, RC6 and CAST-256 in ECB, CBC and 8-bit CFB, each beside Crypto++'s
// same algorithm and mode in the same run. After the usual table a summary lists both speeds
// per algorithm, key size and mode, and the ratio ours / Crypto++ (above 1: ours is faster).
// Rijndael runs twice: with the processor's AES instructions (as Crypto++'s AES does where the
// processor has them) and with its portable table-driven rounds.
#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/cast.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc6.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "algorithms/cast256.h"
#include "algorithms/rc6.h"
#include "algorithms/rijndael.h"

namespace quillan {
namespace {

// 8-bit CFB runs one block encryption per byte, so it gets a smaller buffer.
constexpr std::size_t kBlockModeBytes = 64 * 1024;
constexpr std::size_t kByteModeBytes = 4 * 1024;
constexpr std::uint8_t kKey[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78,
                                   0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
constexpr std::uint8_t kIv[16] = {};

enum class Mode { kEcb, kCbc, kCfb8 };

std::size_t BufferSize(Mode mode) { return mode == Mode::kCfb8 ? kByteModeBytes : kBlockModeBytes; }

std::vector<std::uint8_t> MakeBuffer(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  std::uint32_t x = 12345;
  for (auto& byte : b) {
    x = x * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

// Which of Rijndael's two ways of running a block a benchmark uses.
enum class Rounds { kDefault, kTables };

template <typename CipherClass, Rounds kRounds = Rounds::kDefault>
void OurCipher(benchmark::State& state, Mode mode, std::uint32_t key_bytes) {
  std::vector<std::uint8_t> data = MakeBuffer(BufferSize(mode));
  CipherClass cipher;
  if constexpr (kRounds == Rounds::kTables) cipher.UseHardware(false);
  cipher.Init(kKey, key_bytes * 8, kIv);
  for (auto _ : state) {
    switch (mode) {
      case Mode::kEcb:
        for (std::size_t i = 0; i < data.size(); i += 16) {
          cipher.EncryptECB(data.data() + i, data.data() + i);
        }
        break;
      case Mode::kCbc: cipher.EncryptCBC(data.data(), data.data(), data.size()); break;
      case Mode::kCfb8: cipher.EncryptCFB8bit(data.data(), data.data(), data.size()); break;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

template <typename PeerCipher>
void PeerCipherRun(benchmark::State& state, Mode mode, std::uint32_t key_bytes) {
  std::vector<std::uint8_t> data = MakeBuffer(BufferSize(mode));
  typename CryptoPP::ECB_Mode<PeerCipher>::Encryption ecb(kKey, key_bytes);
  typename CryptoPP::CBC_Mode<PeerCipher>::Encryption cbc(kKey, key_bytes, kIv);
  typename CryptoPP::CFB_Mode<PeerCipher>::Encryption cfb8(kKey, key_bytes, kIv, 1);
  CryptoPP::StreamTransformation& peer =
      mode == Mode::kEcb ? static_cast<CryptoPP::StreamTransformation&>(ecb)
      : mode == Mode::kCbc ? static_cast<CryptoPP::StreamTransformation&>(cbc)
                           : static_cast<CryptoPP::StreamTransformation&>(cfb8);
  for (auto _ : state) {
    peer.ProcessData(data.data(), data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// Collects each run's throughput to print the pairs side by side at the end.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      const std::string pair = name.substr(0, slash);
      if (speeds_.find(pair) == speeds_.end()) order_.push_back(pair);
      speeds_[pair][name.substr(slash + 1)] = it->second.value;
    }
  }

  void PrintSummary() const {
    std::printf("\n%-22s %14s %14s %8s\n", "cipher/key/mode", "ours MiB/s", "Crypto++ MiB/s",
                "ratio");
    for (const std::string& pair : order_) {
      const auto& sides = speeds_.at(pair);
      const auto ours = sides.find("ours");
      const auto peer = sides.find("cryptopp");
      if (ours == sides.end() || peer == sides.end()) continue;
      std::printf("%-22s %14.1f %14.1f %8.2f\n", pair.c_str(), ours->second / 1048576.0,
                  peer->second / 1048576.0, ours->second / peer->second);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::map<std::string, double>> speeds_;
};

template <typename Ours, typename Peer, Rounds kRounds = Rounds::kDefault>
void RegisterCipherPairs(const std::string& name, std::uint32_t key_bytes) {
  const std::pair<const char*, Mode> modes[] = {
      {"ECB", Mode::kEcb}, {"CBC", Mode::kCbc}, {"CFB8", Mode::kCfb8}};
  for (const auto& [mode_name, mode] : modes) {
    const std::string prefix = name + "/" + std::to_string(key_bytes * 8) + "/" + mode_name;
    benchmark::RegisterBenchmark((prefix + "/ours").c_str(), OurCipher<Ours, kRounds>, mode, key_bytes);
    benchmark::RegisterBenchmark((prefix + "/cryptopp").c_str(), PeerCipherRun<Peer>, mode,
                                 key_bytes);
  }
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  RegisterCipherPairs<Rijndael, CryptoPP::AES>("Rijndael", 16);
  RegisterCipherPairs<Rijndael, CryptoPP::AES>("Rijndael", 32);
  RegisterCipherPairs<Rijndael, CryptoPP::AES, Rounds::kTables>("Rijndael-tables", 16);
  RegisterCipherPairs<Rijndael, CryptoPP::AES, Rounds::kTables>("Rijndael-tables", 32);
  RegisterCipherPairs<Rc6, CryptoPP::RC6>("RC6", 16);
  RegisterCipherPairs<Cast256, CryptoPP::CAST256>("CAST-256", 16);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
