// Throughput of Blowfish, CAST-128, DES, triple DES, IDEA and RC2 in ECB, CBC and 8-bit CFB,
// each beside Crypto++'s same algorithm and mode in the same run. After the usual table a
// summary lists both speeds per algorithm and mode and the ratio ours / Crypto++ (above 1:
// ours is faster).
#include <benchmark/benchmark.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/idea.h>
#include <cryptopp/rc2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algorithms/blowfish.h"
#include "algorithms/cast128.h"
#include "algorithms/des.h"
#include "algorithms/idea.h"
#include "algorithms/rc2.h"
#include "peer_report.h"

namespace quillan {
namespace {

using bench::Mode;

constexpr std::uint8_t kKey[24] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78};
constexpr std::uint8_t kIv[8] = {};

template <typename CipherClass>
void OurCipher(benchmark::State& state, Mode mode, std::size_t key_bytes) {
  std::vector<std::uint8_t> data = bench::PatternBytes(bench::BufferSize(mode));
  CipherClass cipher;
  cipher.Init(kKey, static_cast<std::uint32_t>(key_bytes * 8), kIv);
  bench::RunOurCipher(state, cipher, mode, data);
}

// Crypto++'s RC2 defaults to the effective key length of 1024 bits that our class fixes.
template <typename Ours, typename Peer>
void RegisterCipherPairs(const std::string& name, std::size_t key_bytes) {
  bench::RegisterModePairs(
      name, "cryptopp",
      [key_bytes](benchmark::State& state, Mode mode) { OurCipher<Ours>(state, mode, key_bytes); },
      [key_bytes](benchmark::State& state, Mode mode) {
        bench::RunCryptoppCipher<Peer>(state, mode, kKey, key_bytes, kIv);
      });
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
  return bench::RunAndSummarize(argc, argv, "cipher/mode");
}
