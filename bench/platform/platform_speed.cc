// The speed of this build of the library and the tool's scheme, without a benchmark framework,
// so that it builds for every system the product runs on (Windows included, where the peer
// libraries and Google Benchmark are not). bench/platform/compare.sh runs a Linux and a
// Windows build of it in turn and sets their figures side by side.
//
//   platform_speed [--quick] [ROW-PREFIX...]
// Output: one line per row, "row<TAB>figure<TAB>unit", the figure the best of a few timed
// rounds (MB/s for byte work, operations per second otherwise). With prefixes, only the rows
// whose names begin with one of them run (e.g. "base64/" or "scheme/normal").
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "algorithms/algorithm_table.h"
#include "app/scheme.h"
#include "cryptolib/crypto_api.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
// Keeps results alive, so that the compiler cannot drop the work.
volatile std::size_t sink = 0;

// Seconds that one timed round lasts at least, and the number of rounds.
double round_seconds = 0.25;
constexpr int kRounds = 3;

// The rows asked for by prefix; none asks for all.
std::vector<std::string_view> wanted_rows;

bool Wanted(std::string_view row) {
  if (wanted_rows.empty()) return true;
  for (const std::string_view prefix : wanted_rows) {
    if (row.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// Runs work until a round's time has passed, kRounds times, and returns the best rate of
// calls per second.
double BestRate(const std::function<void()>& work) {
  work();  // warm: tables, caches, lazily made state
  double best = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    std::uint64_t calls = 0;
    double elapsed = 0;
    do {
      work();
      ++calls;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < round_seconds);
    best = std::max(best, static_cast<double>(calls) / elapsed);
  }
  return best;
}

void PrintBytes(const std::string& row, std::size_t bytes, const std::function<void()>& work) {
  if (!Wanted(row)) return;
  std::printf("%s\t%.1f\tMB/s\n", row.c_str(), BestRate(work) * static_cast<double>(bytes) / 1e6);
  std::fflush(stdout);
}

void PrintOperations(const std::string& row, const std::function<void()>& work) {
  if (!Wanted(row)) return;
  std::printf("%s\t%.1f\top/s\n", row.c_str(), BestRate(work));
  std::fflush(stdout);
}

std::string PatternBytes(std::size_t n) {
  std::string bytes(n, '\0');
  std::uint32_t x = 1;
  for (char& byte : bytes) {
    x = x * 1103515245 + 12345;
    byte = static_cast<char>(x >> 16);
  }
  return bytes;
}

// 1 MiB of GBK text, ASCII and Chinese characters mixed.
std::string SchemeText() {
  static const char kPattern[] = "Quillan \xD6\xD0\xCE\xC4 text, ";
  std::string text;
  while (text.size() < kBufferBytes) text.append(kPattern);
  text.resize(kBufferBytes);
  return text;
}

// A 2^bits-ish odd modulus and an exponent of the same size, as hex, from a fixed pattern:
// the exponentiation's cost depends on the sizes only.
std::pair<std::string, std::string> ExponentAndModulus(int bits) {
  std::string n(static_cast<std::size_t>(bits / 4), 'C');
  n.front() = 'D';
  n.back() = '7';
  std::string d(static_cast<std::size_t>(bits / 4), '9');
  d.front() = '7';
  return {d, n};
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      round_seconds = 0.02;
    } else {
      wanted_rows.emplace_back(argv[i]);
    }
  }
  using namespace quillan;
  const std::string data = PatternBytes(kBufferBytes);

  for (const CipherDescriptor& cipher : CipherTable()) {
    const int number = cipher.number;
    PrintBytes("encodebin/" + std::string(cipher.cli_name), data.size(), [&] {
      sink = sink + cryptolib::EncodeBin(data, "password", number).size();
    });
  }
  for (const DigestDescriptor& digest : DigestTable()) {
    const int type = digest.type;
    PrintBytes("hashbin/" + std::string(digest.cli_name), data.size(),
               [&] { sink = sink + cryptolib::HashBin(data, type).size(); });
  }
  PrintBytes("base64/encode", data.size(),
             [&] { sink = sink + cryptolib::Base64Encode(data).size(); });
  const std::string base64 = cryptolib::Base64Encode(data);
  PrintBytes("base64/decode", data.size(),
             [&] { sink = sink + cryptolib::Base64Decode(base64).size(); });
  const std::string text = SchemeText();
  PrintBytes("zipbin", text.size(), [&] { sink = sink + cryptolib::ZipBin(text).size(); });
  const std::string zipped = cryptolib::ZipBin(text);
  PrintBytes("unzipbin", text.size(), [&] { sink = sink + cryptolib::UnzipBin(zipped).size(); });
  for (const int bits : {1024, 2048}) {
    const auto [d, n] = ExponentAndModulus(bits);
    PrintOperations("rsaen/" + std::to_string(bits),
                    [&] { sink = sink + cryptolib::RsaSign("message", d, n).size(); });
  }
  for (const bool strengthened : {false, true}) {
    PrintBytes(strengthened ? "scheme/strengthened" : "scheme/normal", text.size(), [&] {
      const std::string ciphertext = app::Encrypt(text, "password", 16, strengthened);
      sink = sink + app::Decrypt(ciphertext, "password", 16, strengthened).size();
    });
  }
  return 0;
}
