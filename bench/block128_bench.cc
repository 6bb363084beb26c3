// Throughput of Rijndael, RC6 and CAST-256 in ECB, CBC and 8-bit CFB, each beside Crypto++'s
// same algorithm and mode in the same run. After the usual table a summary lists both speeds
// per algorithm, key size and mode, and the ratio ours / Crypto++ (above 1: ours is faster).
// Rijndael runs twice: with the processor's AES instructions (as Crypto++'s AES does where the
// processor has them) and with its portable table-driven rounds.
#include <benchmark/benchmark.h>
#include <cryptopp/aes.h>
#include <cryptopp/cast.h>
#include <cryptopp/rc6.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algorithms/cast256.h"
#include "algorithms/rc6.h"
#include "algorithms/rijndael.h"
#include "peer_report.h"

namespace quillan {
namespace {

using bench::Mode;

constexpr std::uint8_t kKey[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78,
                                   0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
constexpr std::uint8_t kIv[16] = {};

// Which of Rijndael's two ways of running a block a benchmark uses.
enum class Rounds { kDefault, kTables };

template <typename CipherClass, Rounds kRounds = Rounds::kDefault>
void OurCipher(benchmark::State& state, Mode mode, std::uint32_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(bench::BufferSize(mode));
  CipherClass cipher;
  if constexpr (kRounds == Rounds::kTables) cipher.UseHardware(false);
  cipher.Init(kKey, key_bytes * 8, kIv);
  bench::RunOurCipher(state, cipher, mode, data);
}

template <typename Ours, typename Peer, Rounds kRounds = Rounds::kDefault>
void RegisterCipherPairs(const std::string& name, std::uint32_t key_bytes) {
  bench::RegisterModePairs(
      name + "/" + std::to_string(key_bytes * 8), "cryptopp",
      [key_bytes](benchmark::State& state, Mode mode) {
        OurCipher<Ours, kRounds>(state, mode, key_bytes);
      },
      [key_bytes](benchmark::State& state, Mode mode) {
        bench::RunCryptoppCipher<Peer>(state, mode, kKey, key_bytes, kIv);
      });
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
  return bench::RunAndSummarize(argc, argv, "cipher/key/mode");
}
