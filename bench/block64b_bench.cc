// Throughput of the ICE family, MISTY1, RC5, the TEA variant and GOST in ECB, CBC and 8-bit
// CFB on 16 KiB buffers, each beside the same algorithm and mode of a peer library in the
// same run where one exists (Crypto++ for RC5-32/12 and GOST, Botan for MISTY1; ICE and the
// TEA variant have none). After the usual table a summary lists both speeds and the ratio
// ours / peer (above 1: ours is faster).
#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/gost.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc5.h>

#include <cstdint>
#include <memory>
#include <string>

#include "algorithms/gost.h"
#include "algorithms/ice.h"
#include "algorithms/misty1.h"
#include "algorithms/rc5.h"
#include "algorithms/tea.h"
#include "peer_report.h"

namespace quillan {
namespace {

using bench::Mode;

constexpr std::size_t kBufferSize = 16 * 1024;

template <typename Cipher>
void Ours(benchmark::State& state, Mode mode) {
  Cipher cipher;
  const auto key =
      bench::PatternBytes(cipher.MaxKeySize() > 256 ? 16 : cipher.MaxKeySize() / 8, 1);
  auto data = bench::PatternBytes(kBufferSize, 2);
  cipher.Init(key.data(), static_cast<std::uint32_t>(key.size() * 8));
  bench::RunOurCipher(state, cipher, mode, data);
}

// Crypto++: the block cipher under its external-cipher mode objects, IV = E_K(0) as ours.
template <typename PeerCipher>
void CryptoppPeer(benchmark::State& state, Mode mode, std::size_t key_bytes, int rounds) {
  const auto key = bench::PatternBytes(key_bytes, 1);
  auto data = bench::PatternBytes(kBufferSize, 2);
  typename PeerCipher::Encryption cipher;
  if (rounds > 0) {
    cipher.SetKeyWithRounds(key.data(), key.size(), rounds);
  } else {
    cipher.SetKey(key.data(), key.size());
  }
  std::uint8_t iv[8] = {};
  cipher.ProcessBlock(iv);
  CryptoPP::ECB_Mode_ExternalCipher::Encryption ecb(cipher);
  CryptoPP::CBC_Mode_ExternalCipher::Encryption cbc(cipher, iv);
  CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(cipher, iv, 1);
  bench::RunBytes(state, kBufferSize, [&] {
    switch (mode) {
      case Mode::kEcb: ecb.ProcessData(data.data(), data.data(), kBufferSize); break;
      case Mode::kCbc: cbc.ProcessData(data.data(), data.data(), kBufferSize); break;
      case Mode::kCfb8: cfb.ProcessData(data.data(), data.data(), kBufferSize); break;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  });
}

// Botan: the block cipher's bulk call for ECB, its CBC and CFB(8) mode objects otherwise.
void BotanPeer(benchmark::State& state, Mode mode, const std::string& algorithm,
               std::size_t key_bytes) {
  const auto key = bench::PatternBytes(key_bytes, 1);
  auto data = bench::PatternBytes(kBufferSize, 2);
  auto cipher = Botan::BlockCipher::create_or_throw(algorithm);
  cipher->set_key(key.data(), key.size());
  std::uint8_t iv[8] = {};
  cipher->encrypt(iv);
  std::unique_ptr<Botan::Cipher_Mode> chained;
  if (mode != Mode::kEcb) {
    const std::string spec = algorithm + (mode == Mode::kCbc ? "/CBC/NoPadding" : "/CFB(8)");
    chained = Botan::Cipher_Mode::create_or_throw(spec, Botan::ENCRYPTION);
    chained->set_key(key.data(), key.size());
    chained->start(iv, sizeof(iv));
  }
  bench::RunBytes(state, kBufferSize, [&] {
    if (chained) {
      chained->process(data.data(), kBufferSize);
    } else {
      cipher->encrypt_n(data.data(), data.data(), kBufferSize / 8);
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  });
}

template <typename Cipher>
void RegisterCipher(const std::string& name, const std::string& peer_name,
                    const bench::ModeRun& peer) {
  bench::RegisterModePairs(name, peer_name, Ours<Cipher>, peer);
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  RegisterCipher<Ice>("ICE", "", nullptr);
  RegisterCipher<ThinIce>("ThinICE", "", nullptr);
  RegisterCipher<Ice2>("ICE2", "", nullptr);
  RegisterCipher<Misty1>("MISTY1", "botan", [](benchmark::State& state, Mode mode) {
    BotanPeer(state, mode, "MISTY1", 16);
  });
  RegisterCipher<Rc5>("RC5", "cryptopp", [](benchmark::State& state, Mode mode) {
    CryptoppPeer<CryptoPP::RC5>(state, mode, 16, Rc5::kRounds);
  });
  RegisterCipher<Tea>("TEA", "", nullptr);
  RegisterCipher<Gost>("GOST", "cryptopp", [](benchmark::State& state, Mode mode) {
    CryptoppPeer<CryptoPP::GOST>(state, mode, 32, 0);
  });
  return bench::RunAndSummarize(argc, argv, "cipher/mode");
}
