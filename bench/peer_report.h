// What the benchmark programs share that hold our ciphers and digests against a peer library
// in the same run: fixed pseudo-random input, our block ciphers and Crypto++'s driven in ECB,
// CBC and 8-bit CFB, registration of the pairs, and a reporter that ends the usual table with
// a summary of both speeds and the ratio ours / peer (above 1: ours is faster). Header-only,
// so that every bench/*_bench.cc stays one program.
#ifndef QUILLAN_BENCH_PEER_REPORT_H_
#define QUILLAN_BENCH_PEER_REPORT_H_

#include <benchmark/benchmark.h>
#include <cryptopp/modes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillan::bench {

// The same bytes on every run, so that runs compare.
inline std::vector<std::uint8_t> PatternBytes(std::size_t n, std::uint32_t seed = 12345) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = seed;
  for (auto& byte : bytes) {
    x = x * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

// Runs body once per iteration and reports bytes per iteration as the throughput.
template <typename Body>
void RunBytes(benchmark::State& state, std::size_t bytes, Body&& body) {
  for (auto _ : state) body();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

enum class Mode { kEcb, kCbc, kCfb8 };

inline constexpr std::pair<const char*, Mode> kModes[] = {
    {"ECB", Mode::kEcb}, {"CBC", Mode::kCbc}, {"CFB8", Mode::kCfb8}};

// 8-bit CFB runs one block encryption per byte, so it gets a smaller buffer.
inline std::size_t BufferSize(Mode mode) { return mode == Mode::kCfb8 ? 4 * 1024 : 64 * 1024; }

// Our keyed block cipher encrypting data in place in mode, once per iteration.
template <typename Cipher>
void RunOurCipher(benchmark::State& state, Cipher& cipher, Mode mode,
                  std::vector<std::uint8_t>& data) {
  RunBytes(state, data.size(), [&] {
    switch (mode) {
      case Mode::kEcb:
        cipher.EncryptECBBlocks(data.data(), data.data(), data.size() / Cipher::kBlockSize);
        break;
      case Mode::kCbc: cipher.EncryptCBC(data.data(), data.data(), data.size()); break;
      case Mode::kCfb8: cipher.EncryptCFB8bit(data.data(), data.data(), data.size()); break;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  });
}

// Crypto++'s PeerCipher under its own mode objects, keyed with key_bytes of key and iv.
template <typename PeerCipher>
void RunCryptoppCipher(benchmark::State& state, Mode mode, const std::uint8_t* key,
                       std::size_t key_bytes, const std::uint8_t* iv) {
  std::vector<std::uint8_t> data = PatternBytes(BufferSize(mode));
  typename CryptoPP::ECB_Mode<PeerCipher>::Encryption ecb(key, key_bytes);
  typename CryptoPP::CBC_Mode<PeerCipher>::Encryption cbc(key, key_bytes, iv);
  typename CryptoPP::CFB_Mode<PeerCipher>::Encryption cfb8(key, key_bytes, iv, 1);
  CryptoPP::StreamTransformation& peer =
      mode == Mode::kEcb ? static_cast<CryptoPP::StreamTransformation&>(ecb)
      : mode == Mode::kCbc ? static_cast<CryptoPP::StreamTransformation&>(cbc)
                           : static_cast<CryptoPP::StreamTransformation&>(cfb8);
  RunBytes(state, data.size(), [&] {
    peer.ProcessData(data.data(), data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  });
}

using ModeRun = std::function<void(benchmark::State&, Mode)>;

// Registers name/ours and, when there is a peer, name/<peer_name>: the two sides of one row
// of the summary.
inline void RegisterPair(const std::string& name, const std::string& peer_name,
                         std::function<void(benchmark::State&)> ours,
                         std::function<void(benchmark::State&)> peer) {
  benchmark::RegisterBenchmark((name + "/ours").c_str(), ours);
  if (peer) benchmark::RegisterBenchmark((name + "/" + peer_name).c_str(), peer);
}

// One pair per mode, named name/<mode>.
inline void RegisterModePairs(const std::string& name, const std::string& peer_name,
                              const ModeRun& ours, const ModeRun& peer) {
  for (const auto& [mode_name, mode] : kModes) {
    RegisterPair(
        name + "/" + mode_name, peer_name,
        [ours, mode](benchmark::State& state) { ours(state, mode); },
        peer ? std::function<void(benchmark::State&)>(
                   [peer, mode](benchmark::State& state) { peer(state, mode); })
             : nullptr);
  }
}

// Collects each run's throughput under its row (the name up to the last '/') and side (the
// rest: "ours" or the peer's name), to print the rows in registration order at the end. With
// --benchmark_repetitions the summary shows the median of each side's repetitions, which a
// busy machine disturbs least.
class PeerReporter : public benchmark::ConsoleReporter {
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
      const std::string row = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      if (rows_.find(row) == rows_.end()) order_.push_back(row);
      Row& entry = rows_[row];
      if (side == "ours") {
        entry.ours.push_back(it->second.value);
      } else {
        entry.peer.push_back(it->second.value);
        entry.peer_name = side;
      }
    }
  }

  // A row without a peer shows our speed alone.
  void PrintSummary(const char* title) const {
    int width = static_cast<int>(std::string(title).size());
    for (const std::string& row : order_) width = std::max(width, static_cast<int>(row.size()));
    std::printf("\n%-*s %12s %-9s %12s %8s\n", width, title, "ours MiB/s", "peer", "peer MiB/s",
                "ratio");
    for (const std::string& row : order_) {
      const Row& entry = rows_.at(row);
      const double ours = Median(entry.ours);
      if (entry.peer_name.empty()) {
        std::printf("%-*s %12.1f %-9s %12s %8s\n", width, row.c_str(), ours / kMiB, "-", "-",
                    "-");
      } else {
        const double peer = Median(entry.peer);
        std::printf("%-*s %12.1f %-9s %12.1f %8.2f\n", width, row.c_str(), ours / kMiB,
                    entry.peer_name.c_str(), peer / kMiB, ours / peer);
      }
    }
  }

 private:
  static constexpr double kMiB = 1048576.0;

  struct Row {
    std::vector<double> ours;
    std::vector<double> peer;
    std::string peer_name;
  };

  // The middle value; the mean of the two middle ones for an even count; 0 for none.
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  }
  std::vector<std::string> order_;
  std::map<std::string, Row> rows_;
};

// The main of a benchmark program once its pairs are registered: the runs, then the summary.
inline int RunAndSummarize(int argc, char** argv, const char* title) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(title);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quillan::bench

#endif  // QUILLAN_BENCH_PEER_REPORT_H_
