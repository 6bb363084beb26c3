// Throughput of the ICE family, MISTY1, RC5, the TEA variant and GOST in ECB, CBC and 8-bit
// CFB on 16 KiB buffers, each beside the same algorithm and mode of a peer library in the
// same run where one exists (Crypto++ for RC5-32/12 and GOST, Botan for MISTY1; ICE and the
// TEA variant have none). After the usual table a summary lists both speeds and the ratio
// ours / peer (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/gost.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc5.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "algorithms/gost.h"
#include "algorithms/ice.h"
#include "algorithms/misty1.h"
#include "algorithms/rc5.h"
#include "algorithms/tea.h"

namespace quillan {
namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

enum class Mode { kECB, kCBC, kCFB8 };

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::kECB: return "ECB";
    case Mode::kCBC: return "CBC";
    case Mode::kCFB8: return "CFB8";
  }
  return "";
}

std::vector<std::uint8_t> Pattern(std::size_t n, std::uint32_t seed) {
  std::vector<std::uint8_t> b(n);
  std::uint32_t x = seed;
  for (auto& byte : b) {
    x = x * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

void SetThroughput(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}

template <typename Cipher>
void Ours(benchmark::State& state, Mode mode) {
  Cipher cipher;
  const auto key = Pattern(cipher.MaxKeySize() > 256 ? 16 : cipher.MaxKeySize() / 8, 1);
  auto data = Pattern(kBufferSize, 2);
  cipher.Init(key.data(), static_cast<std::uint32_t>(key.size() * 8));
  for (auto _ : state) {
    switch (mode) {
      case Mode::kECB:
        for (std::size_t i = 0; i < kBufferSize; i += 8) {
          cipher.EncryptECB(data.data() + i, data.data() + i);
        }
        break;
      case Mode::kCBC: cipher.EncryptCBC(data.data(), data.data(), kBufferSize); break;
      case Mode::kCFB8: cipher.EncryptCFB8bit(data.data(), data.data(), kBufferSize); break;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  SetThroughput(state);
}

// Crypto++: the block cipher under its external-cipher mode objects, IV = E_K(0) as ours.
template <typename PeerCipher>
void CryptoppPeer(benchmark::State& state, Mode mode, std::size_t key_bytes, int rounds) {
  const auto key = Pattern(key_bytes, 1);
  auto data = Pattern(kBufferSize, 2);
  typename PeerCipher::Encryption cipher;
  if (rounds > 0) {
    cipher.SetKeyWithRounds(key.data(), key.size(), rounds);
  } else {
    cipher.SetKey(key.data(), key.size());
  }
  std::uint8_t iv[8] = {};
  cipher.ProcessBlock(iv);
  CryptoPP::ECB_Mode_ExternalCipher::Encryption ecb(cipher);
  CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(cipher, iv);
  CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(cipher, iv, 1);
  for (auto _ : state) {
    switch (mode) {
      case Mode::kECB: ecb.ProcessData(data.data(), data.data(), kBufferSize); break;
      case Mode::kCBC: cbc.ProcessData(data.data(), data.data(), kBufferSize); break;
      case Mode::kCFB8: cfb.ProcessData(data.data(), data.data(), kBufferSize); break;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  SetThroughput(state);
}

// Botan: the block cipher's bulk call for ECB, its CBC and CFB(8) mode objects otherwise.
void BotanPeer(benchmark::State& state, Mode mode, const std::string& algorithm,
           std::size_t key_bytes) {
  const auto key = Pattern(key_bytes, 1);
  auto data = Pattern(kBufferSize, 2);
  auto cipher = Botan::BlockCipher::create_or_throw(algorithm);
  cipher->set_key(key.data(), key.size());
  std::uint8_t iv[8] = {};
  cipher->encrypt(iv);
  std::unique_ptr<Botan::Cipher_Mode> chained;
  if (mode != Mode::kECB) {
    const std::string spec = algorithm + (mode == Mode::kCBC ? "/CBC/NoPadding" : "/CFB(8)");
    chained = Botan::Cipher_Mode::create_or_throw(spec, Botan::ENCRYPTION);
    chained->set_key(key.data(), key.size());
    chained->start(iv, sizeof(iv));
  }
  for (auto _ : state) {
    if (chained) {
      chained->process(data.data(), kBufferSize);
    } else {
      cipher->encrypt_n(data.data(), data.data(), kBufferSize / 8);
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  SetThroughput(state);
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
      const std::string side = name.substr(slash + 1);
      auto& entry = speeds_[name.substr(0, slash)];
      if (side == "ours") {
        entry.ours = it->second.value;
      } else {
        entry.peer = it->second.value;
        entry.peer_name = side;
      }
    }
  }

  void PrintSummary() const {
    std::printf("\n%-14s %12s %-9s %12s %8s\n", "cipher/mode", "ours MiB/s", "peer",
                "peer MiB/s", "ratio");
    for (const auto& [name, entry] : speeds_) {
      if (entry.peer_name.empty()) {
        std::printf("%-14s %12.1f %-9s\n", name.c_str(), entry.ours / 1048576.0, "none");
      } else {
        std::printf("%-14s %12.1f %-9s %12.1f %8.2f\n", name.c_str(), entry.ours / 1048576.0,
                    entry.peer_name.c_str(), entry.peer / 1048576.0, entry.ours / entry.peer);
      }
    }
  }

 private:
  struct Entry {
    double ours = 0;
    double peer = 0;
    std::string peer_name;
  };
  std::map<std::string, Entry> speeds_;
};

using PeerRun = std::function<void(benchmark::State&, Mode)>;

template <typename Cipher>
void RegisterCipher(const std::string& name, const std::string& peer_name, PeerRun peer) {
  for (Mode mode : {Mode::kECB, Mode::kCBC, Mode::kCFB8}) {
    const std::string prefix = name + "/" + ModeName(mode) + "/";
    benchmark::RegisterBenchmark((prefix + "ours").c_str(),
                                 [mode](benchmark::State& state) { Ours<Cipher>(state, mode); });
    if (peer) {
      benchmark::RegisterBenchmark((prefix + peer_name).c_str(),
                                   [mode, peer](benchmark::State& state) { peer(state, mode); });
    }
  }
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  RegisterCipher<Ice>("ICE", "", nullptr);
  RegisterCipher<ThinIce>("ThinICE", "", nullptr);
  RegisterCipher<Ice2>("ICE2", "", nullptr);
  RegisterCipher<Misty1>("MISTY1", "botan", [](benchmark::State& state, Mode mode) {
    BotanPeer(state, mode, "MISTY1", 16);
  });
  RegisterCipher<Rc5>("RC5", "cryptopp", [](benchmark::State& state, Mode mode) {
    CryptoppPeer<CryptoPP::RC5>(state, mode, 16, Rc5::kRounds);
  });
  RegisterCipher<Tea>("TEA", "", nullptr);
  RegisterCipher<Gost>("GOST", "cryptopp", [](benchmark::State& state, Mode mode) {
    CryptoppPeer<CryptoPP::GOST>(state, mode, 32, 0);
  });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
