// Throughput of Blowfish, IDEA, the TEA variant, RC2, RC5, GOST, MISTY1 and the ICE family in
// ECB, CBC (encryption and decryption) and 8-bit CFB (encryption and decryption), beside every
// peer library that has the algorithm in the same run: Crypto++, Botan, OpenSSL's libcrypto
// (Blowfish and RC2; this build of it has neither IDEA nor RC5). ECB and CBC run on 1 MiB,
// 8-bit CFB (one block encryption per byte) on 64 KiB. After the usual table a summary lists,
// per algorithm and mode, our speed, the best peer's and the ratio ours / best peer (above 1:
// ours is faster), each the median over the repetitions. Crypto++'s TEA stands in for the TEA
// variant (same structure and cycle count, another round expression); ICE has no peer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/gost.h>
#include <cryptopp/idea.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc2.h>
#include <cryptopp/rc5.h>
#include <cryptopp/tea.h>
#include <openssl/blowfish.h>
#include <openssl/rc2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "algorithms/blowfish.h"
#include "algorithms/blowfish_paths.h"
#include "algorithms/gost.h"
#include "algorithms/gost_paths.h"
#include "algorithms/ice.h"
#include "algorithms/ice_paths.h"
#include "algorithms/idea.h"
#include "algorithms/idea_paths.h"
#include "algorithms/misty1.h"
#include "algorithms/misty1_paths.h"
#include "algorithms/rc2.h"
#include "algorithms/rc2_paths.h"
#include "algorithms/rc5.h"
#include "algorithms/rc5_paths.h"
#include "algorithms/tea.h"
#include "algorithms/tea_paths.h"

namespace quillan {
namespace {

enum class Op { kEcb, kCbcEncrypt, kCbcDecrypt, kCfb8Encrypt, kCfb8Decrypt };

constexpr std::pair<const char*, Op> kOps[] = {{"ECB", Op::kEcb},
                                               {"CBC-enc", Op::kCbcEncrypt},
                                               {"CBC-dec", Op::kCbcDecrypt},
                                               {"CFB8-enc", Op::kCfb8Encrypt},
                                               {"CFB8-dec", Op::kCfb8Decrypt}};

std::size_t BufferSize(Op op) {
  return op == Op::kCfb8Encrypt || op == Op::kCfb8Decrypt ? 64 * 1024 : 1024 * 1024;
}

// The same bytes on every run, so that runs compare.
std::vector<std::uint8_t> PatternBytes(std::size_t n, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = seed;
  for (auto& byte : bytes) {
    x = x * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

template <typename Body>
void RunBytes(benchmark::State& state, std::vector<std::uint8_t>& data, Body&& body) {
  for (auto _ : state) {
    body();
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// The widest path of a cipher's path list that this processor runs.
template <typename Paths, typename Available>
auto WidestPath(const Paths& paths, Available available) {
  auto best = paths[0];
  for (const auto path : paths) {
    if (available(path)) best = path;
  }
  return best;
}

// ECB on many blocks: through the frame's many-block ECB where the frame has it, otherwise
// through the class's widest path directly (what the frame's call reaches).
template <typename Cipher, typename Direct>
void OursEcb(Cipher& cipher, Direct& direct, std::uint8_t* data, std::size_t blocks) {
  if constexpr (requires { cipher.EncryptECBBlocks(data, data, blocks); }) {
    cipher.EncryptECBBlocks(data, data, blocks);
  } else {
    direct(cipher, data, blocks);
  }
}

template <typename Cipher, typename Direct>
void Ours(benchmark::State& state, Op op, std::size_t key_bytes, Direct direct) {
  const auto key = PatternBytes(key_bytes, 1);
  auto data = PatternBytes(BufferSize(op), 2);
  Cipher cipher;
  cipher.Init(key.data(), static_cast<std::uint32_t>(key_bytes * 8));
  std::uint8_t* p = data.data();
  const std::size_t n = data.size();
  RunBytes(state, data, [&] {
    switch (op) {
      case Op::kEcb: OursEcb(cipher, direct, p, n / 8); break;
      case Op::kCbcEncrypt: cipher.EncryptCBC(p, p, n); break;
      case Op::kCbcDecrypt: cipher.DecryptCBC(p, p, n); break;
      case Op::kCfb8Encrypt: cipher.EncryptCFB8bit(p, p, n); break;
      case Op::kCfb8Decrypt: cipher.DecryptCFB8bit(p, p, n); break;
    }
  });
}

// Crypto++: the block cipher under its external-cipher mode objects, IV = E_K(0) as ours.
template <typename PeerCipher>
void Cryptopp(benchmark::State& state, Op op, std::size_t key_bytes, int rounds) {
  const auto key = PatternBytes(key_bytes, 1);
  auto data = PatternBytes(BufferSize(op), 2);
  typename PeerCipher::Encryption encryption;
  typename PeerCipher::Decryption decryption;
  if (rounds > 0) {
    encryption.SetKeyWithRounds(key.data(), key.size(), rounds);
    decryption.SetKeyWithRounds(key.data(), key.size(), rounds);
  } else {
    encryption.SetKey(key.data(), key.size());
    decryption.SetKey(key.data(), key.size());
  }
  std::uint8_t iv[8] = {};
  encryption.ProcessBlock(iv);
  std::unique_ptr<CryptoPP::StreamTransformation> mode;
  switch (op) {
    case Op::kEcb:
      mode = std::make_unique<CryptoPP::ECB_Mode_ExternalCipher::Encryption>(encryption);
      break;
    case Op::kCbcEncrypt:
      mode = std::make_unique<CryptoPP::CBC_Mode_ExternalCipher::Encryption>(encryption, iv);
      break;
    case Op::kCbcDecrypt:
      mode = std::make_unique<CryptoPP::CBC_Mode_ExternalCipher::Decryption>(decryption, iv);
      break;
    case Op::kCfb8Encrypt:
      mode = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Encryption>(encryption, iv, 1);
      break;
    case Op::kCfb8Decrypt:
      // CFB decrypts with the forward cipher.
      mode = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Decryption>(encryption, iv, 1);
      break;
  }
  RunBytes(state, data, [&] { mode->ProcessData(data.data(), data.data(), data.size()); });
}

// Botan: the block cipher's bulk calls for ECB, its CBC and CFB(8) mode objects otherwise.
void Botan(benchmark::State& state, Op op, const std::string& algorithm, std::size_t key_bytes) {
  const auto key = PatternBytes(key_bytes, 1);
  auto data = PatternBytes(BufferSize(op), 2);
  auto cipher = Botan::BlockCipher::create_or_throw(algorithm);
  cipher->set_key(key.data(), key.size());
  std::uint8_t iv[8] = {};
  cipher->encrypt(iv);
  std::unique_ptr<Botan::Cipher_Mode> mode;
  if (op != Op::kEcb) {
    const bool cbc = op == Op::kCbcEncrypt || op == Op::kCbcDecrypt;
    const bool encrypt = op == Op::kCbcEncrypt || op == Op::kCfb8Encrypt;
    mode = Botan::Cipher_Mode::create_or_throw(algorithm + (cbc ? "/CBC/NoPadding" : "/CFB(8)"),
                                               encrypt ? Botan::ENCRYPTION : Botan::DECRYPTION);
    mode->set_key(key.data(), key.size());
    mode->start(iv, sizeof(iv));
  }
  RunBytes(state, data, [&] {
    if (mode) {
      mode->process(data.data(), data.size());
    } else {
      cipher->encrypt_n(data.data(), data.data(), data.size() / 8);
    }
  });
}

// OpenSSL's own calls for ECB (one block per call: it has no other) and CBC; it has no 8-bit
// CFB for these ciphers.
void OpensslBlowfish(benchmark::State& state, Op op) {
  const auto key = PatternBytes(16, 1);
  auto data = PatternBytes(BufferSize(op), 2);
  BF_KEY schedule;
  BF_set_key(&schedule, 16, key.data());
  std::uint8_t iv[8] = {};
  RunBytes(state, data, [&] {
    if (op == Op::kEcb) {
      for (std::size_t i = 0; i < data.size(); i += 8) {
        BF_ecb_encrypt(data.data() + i, data.data() + i, &schedule, BF_ENCRYPT);
      }
    } else {
      BF_cbc_encrypt(data.data(), data.data(), static_cast<long>(data.size()), &schedule, iv,
                     op == Op::kCbcEncrypt ? BF_ENCRYPT : BF_DECRYPT);
    }
  });
}

void OpensslRc2(benchmark::State& state, Op op) {
  const auto key = PatternBytes(16, 1);
  auto data = PatternBytes(BufferSize(op), 2);
  RC2_KEY schedule;
  RC2_set_key(&schedule, 16, key.data(), 1024);
  std::uint8_t iv[8] = {};
  RunBytes(state, data, [&] {
    if (op == Op::kEcb) {
      for (std::size_t i = 0; i < data.size(); i += 8) {
        RC2_ecb_encrypt(data.data() + i, data.data() + i, &schedule, RC2_ENCRYPT);
      }
    } else {
      RC2_cbc_encrypt(data.data(), data.data(), static_cast<long>(data.size()), &schedule, iv,
                      op == Op::kCbcEncrypt ? RC2_ENCRYPT : RC2_DECRYPT);
    }
  });
}

using PeerRun = std::function<void(benchmark::State&, Op)>;

struct Peer {
  std::string name;
  PeerRun run;
  bool block_modes_only = false;  // no 8-bit CFB
};

template <typename Cipher, typename Paths, typename Available, typename RunBlocks>
void Register(const std::string& name, std::size_t key_bytes, const Paths& paths,
              Available available, RunBlocks run_blocks, const std::vector<Peer>& peers) {
  const auto path = WidestPath(paths, available);
  const auto direct = [path, run_blocks](const Cipher& cipher, std::uint8_t* data,
                                         std::size_t blocks) {
    run_blocks(cipher, path, true, data, data, blocks);
  };
  for (const auto& [op_name, op] : kOps) {
    const std::string row = name + "/" + op_name;
    benchmark::RegisterBenchmark((row + "/ours").c_str(), [op, key_bytes, direct](auto& state) {
      Ours<Cipher>(state, op, key_bytes, direct);
    });
    for (const Peer& peer : peers) {
      if (peer.block_modes_only && (op == Op::kCfb8Encrypt || op == Op::kCfb8Decrypt)) continue;
      benchmark::RegisterBenchmark((row + "/" + peer.name).c_str(),
                                   [op, run = peer.run](auto& state) { run(state, op); });
    }
  }
}

// Collects each run's throughput under its row (the name up to the last '/') and side (the
// rest: "ours" or a peer's name); the summary takes the median of each side's runs and the
// fastest peer of each row.
class BestPeerReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.rfind('/');
      const auto it = run.counters.find("bytes_per_second");
      if (slash == std::string::npos || it == run.counters.end()) continue;
      const std::string row = name.substr(0, slash);
      if (speeds_.find(row) == speeds_.end()) order_.push_back(row);
      speeds_[row][name.substr(slash + 1)].push_back(it->second.value);
    }
  }

  void PrintSummary() const {
    constexpr double kMiB = 1048576.0;
    std::printf("\n%-18s %12s %-9s %12s %8s\n", "cipher/mode", "ours MiB/s", "best peer",
                "peer MiB/s", "ratio");
    for (const std::string& row : order_) {
      double ours = 0;
      double best = 0;
      std::string best_name = "-";
      for (const auto& [side, values] : speeds_.at(row)) {
        const double median = Median(values);
        if (side == "ours") {
          ours = median;
        } else if (median > best) {
          best = median;
          best_name = side;
        }
      }
      if (best > 0) {
        std::printf("%-18s %12.1f %-9s %12.1f %8.2f\n", row.c_str(), ours / kMiB,
                    best_name.c_str(), best / kMiB, ours / best);
      } else {
        std::printf("%-18s %12.1f %-9s %12s %8s\n", row.c_str(), ours / kMiB, "-", "-", "-");
      }
    }
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  std::vector<std::string> order_;
  std::map<std::string, std::map<std::string, std::vector<double>>> speeds_;
};

template <typename PeerCipher>
Peer CryptoppPeer(std::size_t key_bytes, int rounds = 0) {
  return {"cryptopp", [key_bytes, rounds](benchmark::State& state, Op op) {
            Cryptopp<PeerCipher>(state, op, key_bytes, rounds);
          }};
}

Peer BotanPeer(const std::string& algorithm, std::size_t key_bytes) {
  return {"botan", [algorithm, key_bytes](benchmark::State& state, Op op) {
            Botan(state, op, algorithm, key_bytes);
          }};
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  Register<Blowfish>("Blowfish", 16, blowfish_paths::kPaths, blowfish_paths::Available,
                     blowfish_paths::RunBlocks,
                     {CryptoppPeer<CryptoPP::Blowfish>(16), BotanPeer("Blowfish", 16),
                      {"openssl", OpensslBlowfish, true}});
  Register<Idea>("IDEA", 16, idea_paths::kPaths, idea_paths::Available, idea_paths::RunBlocks,
                 {CryptoppPeer<CryptoPP::IDEA>(16), BotanPeer("IDEA", 16)});
  Register<Tea>("TEA", 16, tea_paths::kPaths, tea_paths::Available, tea_paths::RunBlocks,
                {CryptoppPeer<CryptoPP::TEA>(16)});
  Register<Rc2>("RC2", 16, rc2_paths::kPaths, rc2_paths::Available, rc2_paths::RunBlocks,
                {CryptoppPeer<CryptoPP::RC2>(16), {"openssl", OpensslRc2, true}});
  Register<Rc5>("RC5", 16, rc5_paths::kPaths, rc5_paths::Available, rc5_paths::RunBlocks,
                {CryptoppPeer<CryptoPP::RC5>(16, Rc5::kRounds)});
  Register<Gost>("GOST", 32, gost_paths::kPaths, gost_paths::Available, gost_paths::RunBlocks,
                 {CryptoppPeer<CryptoPP::GOST>(32), BotanPeer("GOST-28147-89", 32)});
  Register<Misty1>("MISTY1", 16, misty1_paths::kPaths, misty1_paths::Available,
                   misty1_paths::RunBlocks, {BotanPeer("MISTY1", 16)});
  Register<Ice>("ICE", 8, ice_paths::kPaths, ice_paths::Available, ice_paths::RunBlocks, {});
  Register<ThinIce>("ThinICE", 8, ice_paths::kPaths, ice_paths::Available,
                    ice_paths::RunBlocks, {});
  Register<Ice2>("ICE2", 16, ice_paths::kPaths, ice_paths::Available, ice_paths::RunBlocks, {});

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestPeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
