// Throughput of Serpent, Twofish, MARS, RC6, CAST-256, CAST-128, DES and triple DES in ECB
// (many blocks per call), CBC encryption and decryption and 8-bit CFB encryption and
// decryption, each beside every peer that has the algorithm (Crypto++, Botan, OpenSSL) in the
// same run. The summary lists our speed, the best peer's and the ratio ours / best peer
// (above 1: ours is faster); with --benchmark_repetitions it compares the medians.
#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/mars.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc6.h>
#include <cryptopp/serpent.h>
#include <cryptopp/twofish.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "algorithms/cast128.h"
#include "algorithms/cast256.h"
#include "algorithms/des.h"
#include "algorithms/mars.h"
#include "algorithms/rc6.h"
#include "algorithms/serpent.h"
#include "algorithms/twofish.h"
#include "peer_report.h"

namespace quillan {

namespace {

// Names the five operations measured per cipher; kOps pairs them, in the same order, with the text
// used in benchmark names.
enum class Op { kEcb, kCbcEncrypt, kCbcDecrypt, kCfb8Encrypt, kCfb8Decrypt };

struct OpName {
  const char* name;
  Op op;
};

// Each name is the middle part of a benchmark name such as "DES/CFB8-enc/botan", so it also forms
// part of the summary's row key.
constexpr OpName kOps[] = {{"ECB", Op::kEcb},
                           {"CBC-enc", Op::kCbcEncrypt},
                           {"CBC-dec", Op::kCbcDecrypt},
                           {"CFB8-enc", Op::kCfb8Encrypt},
                           {"CFB8-dec", Op::kCfb8Decrypt}};

// True for both CFB8 directions; it selects the smaller buffer and each library's spelling of
// 8-bit CFB.
bool IsCfb8(Op op) { return op == Op::kCfb8Encrypt || op == Op::kCfb8Decrypt; }

// 8-bit CFB runs the block cipher once per byte, so 4096 bytes cost 4096 block operations, as many
// as 64 KiB of ECB with a 16-byte block (65536 / 16); with an 8-byte block, ECB does 8192.
std::size_t BufferSize(Op op) { return IsCfb8(op) ? 4 * 1024 : 64 * 1024; }

// Each cipher reads key_bytes of this array: 8 for DES, 24 for 3DES, 16 for the rest.
constexpr std::uint8_t kKey[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                                   0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a,
                                   0x69, 0x78, 0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
constexpr std::uint8_t kIv[16] = {};

// Data is transformed in place every iteration, so each pass starts from the previous output; the
// two benchmark calls keep those stores from being optimised away.
template <typename Body>
void Run(benchmark::State& state, std::vector<std::uint8_t>& data, Body&& body) {
  for (auto _ : state) {
    body();
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  // e.g. 1000 iterations over 65536 bytes report 65536000 bytes, the basis of the bytes_per_second
  // counter the reporter reads.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

template <typename Cipher>
void OurCipher(benchmark::State& state, Op op, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(BufferSize(op));
  Cipher cipher;
  // The key length is passed in bits: 24 bytes for 3DES gives 192.
  cipher.Init(kKey, static_cast<std::uint32_t>(key_bytes * 8), kIv);
  // ECB takes a block count: 64 KiB with an 8-byte block is 8192 blocks; the chained modes take
  // the byte count.
  const std::size_t blocks = data.size() / Cipher::kBlockSize;
  Run(state, data, [&] {
    switch (op) {
      case Op::kEcb: cipher.EncryptECBBlocks(data.data(), data.data(), blocks); break;
      case Op::kCbcEncrypt: cipher.EncryptCBC(data.data(), data.data(), data.size()); break;
      case Op::kCbcDecrypt: cipher.DecryptCBC(data.data(), data.data(), data.size()); break;
      case Op::kCfb8Encrypt: cipher.EncryptCFB8bit(data.data(), data.data(), data.size()); break;
      case Op::kCfb8Decrypt: cipher.DecryptCFB8bit(data.data(), data.data(), data.size()); break;
    }
  });
}

template <typename Peer>
void Cryptopp(benchmark::State& state, Op op, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(BufferSize(op));
  // Holding each mode through the StreamTransformation base lets one ProcessData call in the loop
  // serve all five cases.
  std::unique_ptr<CryptoPP::StreamTransformation> mode;
  switch (op) {
    case Op::kEcb:
      // typename is required because ECB_Mode<Peer>::Encryption depends on the template parameter;
      // ECB is built for encryption only.
      mode = std::make_unique<typename CryptoPP::ECB_Mode<Peer>::Encryption>(kKey, key_bytes);
      break;
    case Op::kCbcEncrypt:
      mode = std::make_unique<typename CryptoPP::CBC_Mode<Peer>::Encryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCbcDecrypt:
      mode = std::make_unique<typename CryptoPP::CBC_Mode<Peer>::Decryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCfb8Encrypt:
      // The trailing 1 is the feedback size in bytes, which selects 8-bit CFB.
      mode = std::make_unique<typename CryptoPP::CFB_Mode<Peer>::Encryption>(kKey, key_bytes, kIv,
                                                                             1);
      break;
    case Op::kCfb8Decrypt:
      mode = std::make_unique<typename CryptoPP::CFB_Mode<Peer>::Decryption>(kKey, key_bytes, kIv,
                                                                             1);
      break;
  }
  // Each mode object keeps its chaining state across calls, so later iterations continue the
  // stream rather than restarting at kIv.
  Run(state, data, [&] { mode->ProcessData(data.data(), data.data(), data.size()); });
}

// Botan's block cipher named name: encrypt_n for ECB, its mode objects for the rest.
void Botan(benchmark::State& state, Op op, const std::string& name, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(BufferSize(op));
  if (op == Op::kEcb) {
    auto cipher = Botan::BlockCipher::create_or_throw(name);
    cipher->set_key(kKey, key_bytes);
    // block_size() comes from Botan, so ciphers with 8- and 16-byte blocks both cover the whole
    // buffer.
    const std::size_t blocks = data.size() / cipher->block_size();
    Run(state, data, [&] { cipher->encrypt_n(data.data(), data.data(), blocks); });
    return;
  }
  const bool encrypt = op == Op::kCbcEncrypt || op == Op::kCfb8Encrypt;
  // e.g. "TripleDES/CBC/NoPadding"; without padding, process() handles exactly the buffer, which
  // is a multiple of the block size.
  const std::string mode_name = name + (IsCfb8(op) ? "/CFB(8)" : "/CBC/NoPadding");
  auto mode =
      Botan::Cipher_Mode::create_or_throw(mode_name, encrypt ? Botan::ENCRYPTION : Botan::DECRYPTION);
  mode->set_key(kKey, key_bytes);
  // Only the first default_nonce_length() bytes of the 16-byte kIv are used, which matters for the
  // 8-byte-block ciphers.
  mode->start(kIv, mode->default_nonce_length());
  Run(state, data, [&] { mode->process(data.data(), data.size()); });
}

// OpenSSL's EVP cipher named name plus the mode suffix ("-ECB", "-CBC", "-CFB8"); DES and
// CAST5 live in its legacy provider.
void Openssl(benchmark::State& state, Op op, const std::string& name) {
  // Function-local statics load the providers once, on the first OpenSSL run, and keep them loaded
  // for the rest of the program.
  static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  // Explicitly loading any provider stops OpenSSL from loading its default provider by itself, so
  // it is loaded here too to keep the non-legacy ciphers fetchable; neither load result is
  // checked, and a failed load only makes the matching fetch fail.
  static OSSL_PROVIDER* const fallback = OSSL_PROVIDER_load(nullptr, "default");
  (void)legacy;
  (void)fallback;
  std::vector<std::uint8_t> data = bench::PatternBytes(BufferSize(op));
  // e.g. "DES-EDE3" with kCbcDecrypt gives "DES-EDE3-CBC".
  const std::string full = name + (op == Op::kEcb ? "-ECB" : IsCfb8(op) ? "-CFB8" : "-CBC");
  // An unknown name or a provider that did not load yields nullptr; the run is then skipped, and
  // the reporter leaves that peer out.
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, full.c_str(), nullptr);
  if (cipher == nullptr) {
    state.SkipWithError(("OpenSSL has no " + full).c_str());
    return;
  }
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const bool encrypt = op == Op::kEcb || op == Op::kCbcEncrypt || op == Op::kCfb8Encrypt;
  EVP_CipherInit_ex2(ctx, cipher, kKey, kIv, encrypt ? 1 : 0, nullptr);
  // With padding off, a decrypting context does not hold back the last block for EVP_CipherFinal,
  // so every update writes the full buffer.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  Run(state, data, [&] {
    int written = 0;
    // Neither written nor the return value is checked; the context's chaining state carries on
    // between iterations.
    EVP_CipherUpdate(ctx, data.data(), &written, data.data(), static_cast<int>(data.size()));
  });
  // Both objects are freed only after all iterations have run.
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
}

// ours stays 0 until an "ours" run is recorded; peers maps each side name to its bytes per second.
struct Row {
  double ours = 0;
  std::map<std::string, double> peers;
};

// Keeps each run's throughput under its row (the name up to the last '/') and side; with
// repetitions the median is kept, otherwise the single run.
class BestPeerReporter : public benchmark::ConsoleReporter {
 public:
  // The base reporter prints the usual table first; the loop then records results for the summary.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // Skipped or errored runs leave no entry, so a peer that could not run drops out of the
      // best-peer choice.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Aggregates other than the median, such as the mean and standard deviation, are dropped.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.str();
      // e.g. "3DES/CBC-enc/cryptopp" splits at the last '/' into row "3DES/CBC-enc" and side
      // "cryptopp".
      const auto slash = name.rfind('/');
      const auto it = run.counters.find("bytes_per_second");
      if (slash == std::string::npos || it == run.counters.end()) continue;
      const std::string row = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      // Rows are listed in first-seen order, because rows_ as a std::map would sort them
      // alphabetically.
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

  // Call only after RunSpecifiedBenchmarks, since ReportRuns alone fills rows_.
  void PrintSummary() const {
    // Speeds are divided by 1048576, so 1048576 bytes per second prints as 1.0 MiB/s.
    constexpr double kMiB = 1048576.0;
    std::printf("\n%-20s %12s %-9s %12s %8s\n", "cipher/op", "ours MiB/s", "best peer",
                "peer MiB/s", "ratio");
    for (const std::string& name : order_) {
      const Row& row = rows_.at(name);
      std::string best_name = "-";
      double best = 0;
      // Peers are visited alphabetically and the test is strict, so on a tie the alphabetically
      // first peer wins.
      for (const auto& [peer, speed] : row.peers) {
        if (speed > best) {
          best = speed;
          best_name = peer;
        }
      }
      // With no peer result, best is 0, so the peer column prints 0.0 and the ratio 0.00; a row
      // whose ours run failed also shows ours 0.0 and a ratio of 0.00.
      std::printf("%-20s %12.1f %-9s %12.1f %8.2f\n", name.c_str(), row.ours / kMiB,
                  best_name.c_str(), best / kMiB, best > 0 ? row.ours / best : 0.0);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, Row> rows_;
  std::set<std::string> medians_;
};

// Botan's and OpenSSL's names for one cipher; Crypto++ is supplied as a type, so it is always
// present.
struct Peers {
  std::string botan;    // empty: Botan lacks it
  std::string openssl;  // empty: OpenSSL lacks it
};

// Registers up to four sides for each of the five ops; every cipher always gets ours and Crypto++.
template <typename Ours, typename CryptoppPeer>
void Register(const std::string& name, std::size_t key_bytes, const Peers& peers) {
  for (const OpName& op : kOps) {
    const std::string row = name + "/" + op.name;
    const Op o = op.op;
    // Values are captured by copy because the lambdas run after Register returns; the
    // init-captures n copy the peer names out of peers for the same reason.
    benchmark::RegisterBenchmark((row + "/ours").c_str(), [o, key_bytes](benchmark::State& s) {
      OurCipher<Ours>(s, o, key_bytes);
    });
    benchmark::RegisterBenchmark((row + "/cryptopp").c_str(), [o, key_bytes](benchmark::State& s) {
      Cryptopp<CryptoppPeer>(s, o, key_bytes);
    });
    // Only registered when Botan has a name for the cipher; MARS and RC6 pass empty names and get
    // only ours and Crypto++.
    if (!peers.botan.empty()) {
      benchmark::RegisterBenchmark((row + "/botan").c_str(),
                                   [o, key_bytes, n = peers.botan](benchmark::State& s) {
                                     Botan(s, o, n, key_bytes);
                                   });
    }
    // OpenSSL's CAST5 has no 8-bit CFB.
    if (!peers.openssl.empty() && !(IsCfb8(o) && peers.openssl == "CAST5")) {
      benchmark::RegisterBenchmark((row + "/openssl").c_str(),
                                   [o, n = peers.openssl](benchmark::State& s) {
                                     Openssl(s, o, n);
                                   });
    }
  }
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  // Serpent and Twofish have a Botan name only, so OpenSSL is not registered for them.
  Register<Serpent, CryptoPP::Serpent>("Serpent", 16, {"Serpent", ""});
  Register<Twofish, CryptoPP::Twofish>("Twofish", 16, {"Twofish", ""});
  Register<Mars, CryptoPP::MARS>("MARS", 16, {"", ""});
  Register<Rc6, CryptoPP::RC6>("RC6", 16, {"", ""});
  Register<Cast256, CryptoPP::CAST256>("CAST-256", 16, {"CAST-256", ""});
  // Botan calls the cipher "CAST-128" and OpenSSL "CAST5"; the OpenSSL side skips the CFB8 rows.
  Register<Cast128, CryptoPP::CAST128>("CAST-128", 16, {"CAST-128", "CAST5"});
  Register<Des, CryptoPP::DES>("DES", 8, {"DES", "DES"});
  // The 24 bytes give three independent DES keys, which is what OpenSSL's "DES-EDE3" expects.
  Register<TripleDes, CryptoPP::DES_EDE3>("3DES", 24, {"TripleDES", "DES-EDE3"});
  // Initialize consumes the library's flags such as --benchmark_repetitions; any unrecognised
  // argument makes the program exit with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestPeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The summary prints after all runs, once every row has been reported.
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
