// Throughput of MARS, Serpent and Twofish in ECB, CBC and 8-bit CFB, each beside Crypto++'s
// same algorithm and mode in the same run. After the usual table a summary lists both speeds
// per algorithm and mode and the ratio ours / Crypto++ (above 1: ours is faster). Crypto++'s
// MARS keys with the revised expansion, which costs nothing per block: it serves as a speed
// reference only.
#include <benchmark/benchmark.h>
#include <cryptopp/mars.h>
#include <cryptopp/serpent.h>
#include <cryptopp/twofish.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algorithms/mars.h"
#include "algorithms/serpent.h"
#include "algorithms/twofish.h"
#include "peer_report.h"

namespace quillan {
namespace {

using bench::Mode;

constexpr std::uint8_t kKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
constexpr std::uint8_t kIv[16] = {};

template <typename CipherClass>
void OurCipher(benchmark::State& state, Mode mode) {
  std::vector<std::uint8_t> data = bench::PatternBytes(bench::BufferSize(mode));
  CipherClass cipher;
  cipher.Init(kKey, 128, kIv);
  bench::RunOurCipher(state, cipher, mode, data);
}

template <typename Ours, typename Peer>
void RegisterCipherPairs(const std::string& name) {
  bench::RegisterModePairs(name, "cryptopp", OurCipher<Ours>,
                           [](benchmark::State& state, Mode mode) {
                             bench::RunCryptoppCipher<Peer>(state, mode, kKey, sizeof(kKey), kIv);
                           });
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  RegisterCipherPairs<Mars, CryptoPP::MARS>("MARS");
  RegisterCipherPairs<Serpent, CryptoPP::Serpent>("Serpent");
  RegisterCipherPairs<Twofish, CryptoPP::Twofish>("Twofish");
  return bench::RunAndSummarize(argc, argv, "cipher/mode");
}
