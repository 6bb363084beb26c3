// The tool's encryption scheme end to end at three input sizes: the time per byte must stay
// flat as the text grows (the text layers are linear in the length).
#include <benchmark/benchmark.h>

#include <string>

#include "app/scheme.h"

namespace {

std::string MakeText(std::size_t n) {
  static const char kPattern[] = "Quillan \xD6\xD0\xCE\xC4 text, ";  // ASCII and GBK
  std::string text;
  text.reserve(n);
  while (text.size() < n) text.append(kPattern);
  text.resize(n);
  return text;
}

void EncryptDecrypt(benchmark::State& state, bool strong) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  const int algorithm = 16;  // Rijndael
  for (auto _ : state) {
    const std::string ciphertext = quillan::app::Encrypt(text, "password", algorithm, strong);
    benchmark::DoNotOptimize(quillan::app::Decrypt(ciphertext, "password", algorithm, strong));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_NormalMode(benchmark::State& state) { EncryptDecrypt(state, false); }
void BM_StrengthenedMode(benchmark::State& state) { EncryptDecrypt(state, true); }

// The routines run on the scheme runtime's own thread: the time that counts is the whole
// process's processor time, which also holds when other work shares the machine.
BENCHMARK(BM_NormalMode)
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrengthenedMode)
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
