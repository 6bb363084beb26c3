// Throughput of RC4 and every digest on 64 KiB buffers, each beside the matching Crypto++
// algorithm in the same run (HAVAL, which Crypto++ lacks, alone). After the usual table a
// summary lists both speeds per algorithm and the ratio ours / Crypto++ (above 1: ours is
// faster).
#include <benchmark/benchmark.h>

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "algorithms/haval.h"
#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/rc4.h"
#include "algorithms/ripemd128.h"
#include "algorithms/ripemd160.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "algorithms/tiger.h"

namespace quillan {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

const std::vector<std::uint8_t>& Buffer() {
  static const std::vector<std::uint8_t> buffer = [] {
    std::vector<std::uint8_t> b(kBufferSize);
    std::uint32_t x = 12345;
    for (auto& byte : b) {
      x = x * 1103515245 + 12345;
      byte = static_cast<std::uint8_t>(x >> 16);
    }
    return b;
  }();
  return buffer;
}

template <typename HashClass>
void OurDigest(benchmark::State& state) {
  const auto& data = Buffer();
  HashClass hash;
  std::uint8_t digest[64];
  for (auto _ : state) {
    hash.Init();
    hash.Update(data.data(), data.size());
    hash.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

template <typename CryptoppHash>
void PeerDigest(benchmark::State& state) {
  const auto& data = Buffer();
  CryptoppHash hash;
  std::uint8_t digest[64];
  for (auto _ : state) {
    hash.CalculateDigest(digest, data.data(), data.size());
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

constexpr std::uint8_t kRc4Key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void OurRc4(benchmark::State& state) {
  const auto& data = Buffer();
  std::vector<std::uint8_t> out(data.size());
  Rc4 cipher;
  cipher.Init(kRc4Key, 128);
  for (auto _ : state) {
    cipher.Encrypt(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void PeerRc4(benchmark::State& state) {
  const auto& data = Buffer();
  std::vector<std::uint8_t> out(data.size());
  CryptoPP::Weak::ARC4 cipher(kRc4Key, sizeof(kRc4Key));
  for (auto _ : state) {
    cipher.ProcessData(out.data(), data.data(), data.size());
    benchmark::DoNotOptimize(out.data());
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
    std::printf("\n%-12s %14s %14s %8s\n", "algorithm", "ours MiB/s", "Crypto++ MiB/s", "ratio");
    for (const auto& [algorithm, sides] : speeds_) {
      const auto ours = sides.find("ours");
      const auto peer = sides.find("cryptopp");
      if (ours == sides.end()) continue;
      if (peer == sides.end()) {
        std::printf("%-12s %14.1f %14s %8s\n", algorithm.c_str(), ours->second / 1048576.0,
                    "-", "-");
        continue;
      }
      std::printf("%-12s %14.1f %14.1f %8.2f\n", algorithm.c_str(), ours->second / 1048576.0,
                  peer->second / 1048576.0, ours->second / peer->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> speeds_;
};

template <typename Ours, typename Peer>
void RegisterDigestPair(const std::string& name) {
  benchmark::RegisterBenchmark((name + "/ours").c_str(), OurDigest<Ours>);
  benchmark::RegisterBenchmark((name + "/cryptopp").c_str(), PeerDigest<Peer>);
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  benchmark::RegisterBenchmark("RC4/ours", OurRc4);
  benchmark::RegisterBenchmark("RC4/cryptopp", PeerRc4);
  RegisterDigestPair<Md4, CryptoPP::Weak::MD4>("MD4");
  RegisterDigestPair<Md5, CryptoPP::Weak::MD5>("MD5");
  RegisterDigestPair<Ripemd128, CryptoPP::RIPEMD128>("RIPEMD-128");
  RegisterDigestPair<Ripemd160, CryptoPP::RIPEMD160>("RIPEMD-160");
  RegisterDigestPair<Sha1, CryptoPP::SHA1>("SHA-1");
  RegisterDigestPair<Sha256, CryptoPP::SHA256>("SHA-256");
  RegisterDigestPair<Sha384, CryptoPP::SHA384>("SHA-384");
  RegisterDigestPair<Sha512, CryptoPP::SHA512>("SHA-512");
  RegisterDigestPair<Tiger, CryptoPP::Tiger>("Tiger");
  // HAVAL has no peer: Crypto++ dropped it. Its speed is reported alone.
  benchmark::RegisterBenchmark("HAVAL/ours", OurDigest<Haval>);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
