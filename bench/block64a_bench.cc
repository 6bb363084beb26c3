// Throughput of Blowfish, CAST-128, DES, triple DES, IDEA and RC2 in ECB, CBC and 8-bit CFB,
// each beside Crypto++'s same algorithm and mode in the same run. After the usual table a
// summary lists both speeds per algorithm and mode and the ratio ours / Crypto++ (above 1:
// ours is faster).
#include <benchmark/benchmark.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/idea.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc2.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "algorithms/blowfish.h"
#include "algorithms/cast128.h"
#include "algorithms/des.h"
#include "algorithms/idea.h"
#include "algorithms/rc2.h"

namespace quillan {
namespace {

// 8-bit CFB runs one block encryption per byte, so it gets a smaller buffer.
constexpr std::size_t kBlockModeBytes = 64 * 1024;
constexpr std::size_t kByteModeBytes = 4 * 1024;
constexpr std::uint8_t kKey[24] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78};
constexpr std::uint8_t kIv[8] = {};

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

template <typename CipherClass>
void OurCipher(benchmark::State& state, Mode mode, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = MakeBuffer(BufferSize(mode));
  CipherClass cipher;
  cipher.Init(kKey, static_cast<std::uint32_t>(key_bytes * 8), kIv);
  for (auto _ : state) {
    switch (mode) {
      case Mode::kEcb:
        for (std::size_t i = 0; i < data.size(); i += 8) {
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

// Crypto++'s RC2 defaults to the effective key length of 1024 bits that our class fixes.
template <typename PeerCipher>
void PeerCipherRun(benchmark::State& state, Mode mode, std::size_t key_bytes) {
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
      speeds_[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
    }
  }

  void PrintSummary() const {
    std::printf("\n%-16s %14s %14s %8s\n", "cipher/mode", "ours MiB/s", "Crypto++ MiB/s",
                "ratio");
    for (const auto& [pair, sides] : speeds_) {
      const auto ours = sides.find("ours");
      const auto peer = sides.find("cryptopp");
      if (ours == sides.end() || peer == sides.end()) continue;
      std::printf("%-16s %14.1f %14.1f %8.2f\n", pair.c_str(), ours->second / 1048576.0,
                  peer->second / 1048576.0, ours->second / peer->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> speeds_;
};

template <typename Ours, typename Peer>
void RegisterCipherPairs(const std::string& name, std::size_t key_bytes) {
  const std::pair<const char*, Mode> modes[] = {
      {"ECB", Mode::kEcb}, {"CBC", Mode::kCbc}, {"CFB8", Mode::kCfb8}};
  for (const auto& [mode_name, mode] : modes) {
    const std::string prefix = name + "/" + mode_name;
    benchmark::RegisterBenchmark((prefix + "/ours").c_str(), OurCipher<Ours>, mode, key_bytes);
    benchmark::RegisterBenchmark((prefix + "/cryptopp").c_str(), PeerCipherRun<Peer>, mode,
                                 key_bytes);
  }
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  RegisterCipherPairs<Blowfish, CryptoPP::Blowfish>("Blowfish", 16);
  RegisterCipherPairs<Cast128, CryptoPP::CAST128>("CAST128", 16);
  RegisterCipherPairs<Des, CryptoPP::DES>("DES", 8);
  RegisterCipherPairs<TripleDes, CryptoPP::DES_EDE3>("3DES", 24);
  RegisterCipherPairs<Idea, CryptoPP::IDEA>("IDEA", 16);
  RegisterCipherPairs<Rc2, CryptoPP::RC2>("RC2", 16);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
