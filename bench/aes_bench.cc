// Throughput of Rijndael (AES) over 1 MiB in ECB (the many-block transform), CBC encryption
// and decryption and 8-bit CFB encryption and decryption, for 128-, 192- and 256-bit keys,
// beside OpenSSL's EVP, Crypto++ and Botan in the same run. The summary lists our speed, the
// best peer's and the ratio ours / best peer (above 1: ours is faster); with
// --benchmark_repetitions it compares the medians. Rows named .../aesni and .../vaes256 run
// our narrower paths alone, to show what each width gives.
#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "algorithms/rijndael.h"
#include "peer_report.h"

namespace quillan {
namespace {

// The enumerators' order matches kOps below, which RegisterNarrowPaths indexes by the enum's
// integer value.
enum class Op { kEcb, kCbcEncrypt, kCbcDecrypt, kCfb8Encrypt, kCfb8Decrypt };

struct OpName {
  const char* name;
  Op op;
};

// Each entry's name becomes the middle part of a benchmark name such as "AES-192/CBC-dec/openssl",
// and so part of the summary's row key.
constexpr OpName kOps[] = {{"ECB", Op::kEcb},
                           {"CBC-enc", Op::kCbcEncrypt},
                           {"CBC-dec", Op::kCbcDecrypt},
                           {"CFB8-enc", Op::kCfb8Encrypt},
                           {"CFB8-dec", Op::kCfb8Decrypt}};

// Picks the 8-bit CFB variants, which each peer spells differently: "/CFB(8)" for Botan, "-CFB8"
// for OpenSSL, a feedback size of 1 for Crypto++.
bool IsCfb8(Op op) { return op == Op::kCfb8Encrypt || op == Op::kCfb8Decrypt; }
// ECB counts as encryption because it is benchmarked only in that direction; the result sets the
// direction flag passed to Botan and OpenSSL.
bool IsEncrypt(Op op) {
  return op == Op::kEcb || op == Op::kCbcEncrypt || op == Op::kCfb8Encrypt;
}

// 1 << 20 = 1048576 bytes, a whole number of 16-byte blocks (65536), so the block-count and
// byte-count calls cover the same bytes.
constexpr std::size_t kBufferBytes = 1 << 20;

// Each key size passes its length with this array, so the 128- and 192-bit runs take a prefix of
// it.
constexpr std::uint8_t kKey[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78,
                                   0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
constexpr std::uint8_t kIv[16] = {};

// Each iteration transforms data in place, so every pass starts from the previous pass's output;
// DoNotOptimize and ClobberMemory keep the compiler from treating those stores as dead.
template <typename Body>
void Run(benchmark::State& state, std::vector<std::uint8_t>& data, Body&& body) {
  for (auto _ : state) {
    body();
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  // e.g. 500 iterations over 1048576 bytes report 524288000 bytes, from which the library derives
  // the bytes_per_second counter the reporter reads.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void Ours(benchmark::State& state, Op op, std::size_t key_bytes, rijndael::AesPath path) {
  Rijndael cipher;
  // UsePath reports whether the requested path can run; on false the run is skipped with an error,
  // which the reporter drops, so that row's ours value stays 0.
  if (!cipher.UsePath(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  std::vector<std::uint8_t> data = bench::PatternBytes(kBufferBytes);
  // The key length goes in bits: 16 bytes gives 128.
  cipher.Init(kKey, static_cast<std::uint32_t>(key_bytes * 8), kIv);
  // With 16-byte blocks, 1048576 / 16 = 65536 blocks per ECB call; the chained modes take the byte
  // count instead.
  const std::size_t blocks = data.size() / Rijndael::kBlockSize;
  std::uint8_t* bytes = data.data();
  Run(state, data, [&] {
    switch (op) {
      case Op::kEcb: cipher.EncryptECBBlocks(bytes, bytes, blocks); break;
      case Op::kCbcEncrypt: cipher.EncryptCBC(bytes, bytes, data.size()); break;
      case Op::kCbcDecrypt: cipher.DecryptCBC(bytes, bytes, data.size()); break;
      case Op::kCfb8Encrypt: cipher.EncryptCFB8bit(bytes, bytes, data.size()); break;
      case Op::kCfb8Decrypt: cipher.DecryptCFB8bit(bytes, bytes, data.size()); break;
    }
  });
}

void Cryptopp(benchmark::State& state, Op op, std::size_t key_bytes) {
  using CryptoPP::AES;
  std::vector<std::uint8_t> data = bench::PatternBytes(kBufferBytes);
  // Holding each concrete mode through the StreamTransformation base lets one ProcessData call in
  // the loop serve all five cases.
  std::unique_ptr<CryptoPP::StreamTransformation> mode;
  switch (op) {
    case Op::kEcb:
      mode = std::make_unique<CryptoPP::ECB_Mode<AES>::Encryption>(kKey, key_bytes);
      break;
    case Op::kCbcEncrypt:
      mode = std::make_unique<CryptoPP::CBC_Mode<AES>::Encryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCbcDecrypt:
      mode = std::make_unique<CryptoPP::CBC_Mode<AES>::Decryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCfb8Encrypt:
      // The trailing 1 is the feedback size in bytes, which makes this 8-bit CFB.
      mode = std::make_unique<CryptoPP::CFB_Mode<AES>::Encryption>(kKey, key_bytes, kIv, 1);
      break;
    case Op::kCfb8Decrypt:
      mode = std::make_unique<CryptoPP::CFB_Mode<AES>::Decryption>(kKey, key_bytes, kIv, 1);
      break;
  }
  // Crypto++ mode objects keep their chaining state between ProcessData calls, so later iterations
  // continue the stream rather than restarting at kIv.
  Run(state, data, [&] { mode->ProcessData(data.data(), data.data(), data.size()); });
}

void Botan(benchmark::State& state, Op op, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(kBufferBytes);
  // e.g. 24 key bytes give "AES-192", Botan's name for the block cipher.
  const std::string name = "AES-" + std::to_string(key_bytes * 8);
  // ECB goes through the block cipher's bulk encrypt_n call, since no mode object is built for it.
  if (op == Op::kEcb) {
    auto cipher = Botan::BlockCipher::create_or_throw(name);
    cipher->set_key(kKey, key_bytes);
    const std::size_t blocks = data.size() / cipher->block_size();
    Run(state, data, [&] { cipher->encrypt_n(data.data(), data.data(), blocks); });
    return;
  }
  // e.g. "AES-128/CFB(8)" or "AES-128/CBC/NoPadding"; without padding, process() handles exactly
  // the buffer, which is a multiple of the block size.
  const std::string mode_name = name + (IsCfb8(op) ? "/CFB(8)" : "/CBC/NoPadding");
  auto mode = Botan::Cipher_Mode::create_or_throw(
      mode_name, IsEncrypt(op) ? Botan::ENCRYPTION : Botan::DECRYPTION);
  mode->set_key(kKey, key_bytes);
  // Takes the first default_nonce_length() bytes of kIv as the starting IV.
  mode->start(kIv, mode->default_nonce_length());
  Run(state, data, [&] { mode->process(data.data(), data.size()); });
}

void Openssl(benchmark::State& state, Op op, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(kBufferBytes);
  // e.g. kCfb8Decrypt with 32 bytes gives "AES-256-CFB8"; both CBC ops map to "-CBC", and the
  // direction comes from the init call.
  const std::string name = "AES-" + std::to_string(key_bytes * 8) +
                           (op == Op::kEcb ? "-ECB" : IsCfb8(op) ? "-CFB8" : "-CBC");
  // A null library context fetches from OpenSSL's default context; a name it cannot find yields
  // nullptr and the run is skipped.
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr);
  if (cipher == nullptr) {
    state.SkipWithError(("OpenSSL has no " + name).c_str());
    return;
  }
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The fifth argument is 1 to encrypt and 0 to decrypt.
  EVP_CipherInit_ex2(ctx, cipher, kKey, kIv, IsEncrypt(op) ? 1 : 0, nullptr);
  // With padding on, a decrypting context holds back the last block for EVP_CipherFinal; turning
  // it off makes every update process the whole buffer in both directions.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  Run(state, data, [&] {
    int written = 0;
    // Neither written nor the return value is checked; each update carries the context's chaining
    // state on from the previous iteration.
    EVP_CipherUpdate(ctx, data.data(), &written, data.data(), static_cast<int>(data.size()));
  });
  // Both objects live through every iteration and are freed only after the loop ends.
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
}

// One summary line: ours is 0 until an "ours" run is recorded, and peers maps each side name to
// its bytes per second.
struct Row {
  double ours = 0;
  std::map<std::string, double> peers;
};

// Keeps each run's throughput under its row (the name up to the last '/') and side; with
// repetitions the median is kept, otherwise the single run.
class BestPeerReporter : public benchmark::ConsoleReporter {
 public:
  // The base reporter runs first so the usual table still prints; this loop only records results
  // for the summary.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // Errored or skipped runs are ignored, so a peer that could not run simply has no entry in
      // its row.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Aggregates other than the median, such as the mean, are dropped.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      // e.g. "AES-128/CBC-dec/openssl" splits at the last '/' into row "AES-128/CBC-dec" and side
      // "openssl".
      const auto slash = name.rfind('/');
      const auto it = run.counters.find("bytes_per_second");
      if (slash == std::string::npos || it == run.counters.end()) continue;
      const std::string row = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      // order_ keeps rows in first-seen order for the summary, since rows_ as a std::map would
      // sort them alphabetically.
      if (rows_.find(row) == rows_.end()) order_.push_back(row);
      // A median replaces the single repetitions; a lone run stands for itself.
      if (!median && medians_.count(row + "/" + side)) continue;
      // Once a median is stored for a row and side, this set keeps any later non-aggregate run for
      // that key from replacing it.
      if (median) medians_.insert(row + "/" + side);
      if (side == "ours") {
        rows_[row].ours = it->second.value;
      } else {
        rows_[row].peers[side] = it->second.value;
      }
    }
  }

  // Call only after RunSpecifiedBenchmarks, because rows_ is filled solely by ReportRuns.
  void PrintSummary() const {
    // Speeds are divided by 1e6, so the columns are decimal MB/s: 250000000 bytes per second
    // prints as 250.0.
    constexpr double kMB = 1e6;
    std::printf("\n%-22s %10s %10s %10s %10s %-9s %8s\n", "cipher/op", "ours MB/s", "openssl",
                "cryptopp", "botan", "best", "ratio");
    for (const std::string& name : order_) {
      const Row& row = rows_.at(name);
      std::string best_name = "-";
      double best = 0;
      // Peers are visited alphabetically and the test is strict, so on a tie the alphabetically
      // first peer wins; with no peers, best stays 0 and the name "-".
      for (const auto& [peer, speed] : row.peers) {
        if (speed > best) {
          best = speed;
          best_name = peer;
        }
      }
      // Formats one named peer's speed, or "-" when that peer has no result for the row.
      auto peer = [&](const char* side) {
        const auto found = row.peers.find(side);
        char text[32] = "-";
        if (found != row.peers.end()) {
          std::snprintf(text, sizeof(text), "%.1f", found->second / kMB);
        }
        return std::string(text);
      };
      char ratio[32] = "-";
      // e.g. ours at 1800 MB/s over a best peer at 1500 gives 1.20; with no peer result the ratio
      // stays "-".
      if (best > 0) std::snprintf(ratio, sizeof(ratio), "%.2f", row.ours / best);
      std::printf("%-22s %10.1f %10s %10s %10s %-9s %8s\n", name.c_str(), row.ours / kMB,
                  peer("openssl").c_str(), peer("cryptopp").c_str(), peer("botan").c_str(),
                  best_name.c_str(), ratio);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, Row> rows_;
  std::set<std::string> medians_;
};

// Registers four sides per op (ours on BestAesPath(), OpenSSL, Crypto++, Botan) for one key size,
// 20 benchmarks in all.
void RegisterKeySize(std::size_t key_bytes) {
  const std::string cipher = "AES-" + std::to_string(key_bytes * 8);
  for (const OpName& op : kOps) {
    const std::string row = cipher + "/" + op.name;
    const Op o = op.op;
    // o and key_bytes are captured by value because the lambda runs after this function has
    // returned.
    benchmark::RegisterBenchmark((row + "/ours").c_str(), [o, key_bytes](benchmark::State& s) {
      Ours(s, o, key_bytes, rijndael::BestAesPath());
    });
    benchmark::RegisterBenchmark((row + "/openssl").c_str(), [o, key_bytes](benchmark::State& s) {
      Openssl(s, o, key_bytes);
    });
    benchmark::RegisterBenchmark((row + "/cryptopp").c_str(),
                                 [o, key_bytes](benchmark::State& s) {
                                   Cryptopp(s, o, key_bytes);
                                 });
    benchmark::RegisterBenchmark((row + "/botan").c_str(), [o, key_bytes](benchmark::State& s) {
      Botan(s, o, key_bytes);
    });
  }
}

// Our narrower paths on the operations that use the many-block transform.
void RegisterNarrowPaths() {
  const std::pair<const char*, rijndael::AesPath> paths[] = {
      {"aesni", rijndael::AesPath::kAesNi}, {"vaes256", rijndael::AesPath::kVaes256}};
  for (const auto& [path_name, path] : paths) {
    for (const Op o : {Op::kEcb, Op::kCbcDecrypt, Op::kCfb8Decrypt}) {
      // kOps is indexed by the enum value, e.g. Op::kCfb8Decrypt is 4 and gives "CFB8-dec". Rows
      // such as "AES-128-aesni/ECB" share no row with any peer, so their summary lines show "-"
      // for every peer and for the ratio.
      const std::string row =
          std::string("AES-128-") + path_name + "/" + kOps[static_cast<int>(o)].name;
      benchmark::RegisterBenchmark((row + "/ours").c_str(), [o, path](benchmark::State& s) {
        // Always 16 key bytes, so each path is measured at AES-128 only; a path the processor
        // lacks is skipped through UsePath.
        Ours(s, o, 16, path);
      });
    }
  }
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  // The three sizes give the rows AES-128, AES-192 and AES-256.
  for (const std::size_t key_bytes : {16, 24, 32}) RegisterKeySize(key_bytes);
  RegisterNarrowPaths();
  // Initialize consumes the library's own flags, such as --benchmark_repetitions; any argument
  // left over makes the program exit with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Passing this reporter replaces the default console one, and its base class still prints the
  // usual table.
  BestPeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
