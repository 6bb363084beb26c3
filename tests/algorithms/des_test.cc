#include "algorithms/des.h"

#include <cryptopp/des.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <type_traits>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

template <typename Algorithm>
std::unique_ptr<CryptoPP::BlockCipher> PeerWithKey(Bytes key, std::size_t length, bool encrypt) {
  key.resize(length, 0);
  if (encrypt) return std::make_unique<typename Algorithm::Encryption>(key.data(), key.size());
  return std::make_unique<typename Algorithm::Decryption>(key.data(), key.size());
}

std::unique_ptr<CryptoPP::BlockCipher> PeerDes(const Bytes& key, std::uint32_t, bool encrypt) {
  return PeerWithKey<CryptoPP::DES>(key, 8, encrypt);
}

// Above 128 bits the third key comes from bytes 16..23 of the padded key (so a 132-bit key
// has an all-zero K3); up to 128 bits it is K1, which is Crypto++'s two-key EDE.
std::unique_ptr<CryptoPP::BlockCipher> PeerTripleDes(const Bytes& key, std::uint32_t key_bits,
                                                     bool encrypt) {
  if (key_bits > 128) return PeerWithKey<CryptoPP::DES_EDE3>(key, 24, encrypt);
  return PeerWithKey<CryptoPP::DES_EDE2>(key, 16, encrypt);
}

// A DES key shorter than 64 bits is padded with zero bytes; a triple-DES key is not (its
// third key follows the length, see below).
INSTANTIATE_TEST_SUITE_P(, BlockCipherChecks,
                         ::testing::Values(
                             BlockCipherCase{.name = "Des",
                                             .make = [] { return std::make_unique<Des>(); },
                                             .id = 23,
                                             .algorithm = "DES",
                                             .max_key_bits = 64,
                                             .block_bits = 64,
                                             .vector_file = "des.vec",
                                             .vector_section = "Des",
                                             .zero_padded_keys = true},
                             BlockCipherCase{.name = "TripleDes",
                                             .make = [] { return std::make_unique<TripleDes>(); },
                                             .id = 24,
                                             .algorithm = "3DES",
                                             .max_key_bits = 192,
                                             .block_bits = 64,
                                             .vector_file = "des.vec",
                                             .vector_section = "TripleDes"}),
                         testing::BlockCipherCaseName);

// A triple-DES key of 64 bits or less leaves K2 the all-zero DES key and makes K3 = K1.
TEST(DesTest, TripleDesShortKeyIsEdeWithZeroMiddleKey) {
  const Bytes key = HexToBytes("133457799bbcdff1");
  const Bytes zero(8, 0);
  const Bytes plain = HexToBytes("0123456789abcdef");
  Des des;
  Bytes expected = plain;
  des.Init(key.data(), 64);
  des.EncryptECB(expected.data(), expected.data());
  des.Init(zero.data(), 64);
  des.DecryptECB(expected.data(), expected.data());
  des.Init(key.data(), 64);
  des.EncryptECB(expected.data(), expected.data());

  TripleDes triple;
  Bytes out(8);
  triple.Init(key.data(), 64);
  triple.EncryptECB(plain.data(), out.data());
  EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
}

TEST(DesTest, MatchesCryptoppOnEveryKeySize) {
  Des des;
  testing::ExpectEveryKeySizeMatchesPeer(des, PeerDes);
  TripleDes triple;
  testing::ExpectEveryKeySizeMatchesPeer(triple, PeerTripleDes);
}

TEST(DesTest, FrameModesMatchCryptopp) {
  Des des;
  testing::ExpectModesMatchPeer(des, PeerDes, 64);
  TripleDes triple;
  for (std::uint32_t bits : {64u, 128u, 192u}) {
    testing::ExpectModesMatchPeer(triple, PeerTripleDes, bits);
  }
}

// Long runs of blocks go through the widest path this processor has; they must equal
// Crypto++ block by block, in both directions: DES, two-key and three-key triple DES.
template <typename Cipher>
void ExpectLongBlockRunsMatchPeer(std::uint32_t key_bits, std::uint32_t seed) {
  constexpr std::size_t kBlocks = 301;
  std::mt19937 rng(seed);
  const Bytes key = testing::RandomBytes(rng, key_bits / 8);
  Cipher cipher;
  cipher.Init(key.data(), key_bits, nullptr);
  const auto peer = [&](bool encrypt) {
    return std::is_same_v<Cipher, Des> ? PeerDes(key, key_bits, encrypt)
                                       : PeerTripleDes(key, key_bits, encrypt);
  };
  const Bytes data = testing::RandomBytes(rng, 8 * kBlocks);
  for (const bool encrypt : {true, false}) {
    Bytes ours(data.size()), peers(data.size());
    if (encrypt) {
      cipher.EncryptECBBlocks(data.data(), ours.data(), kBlocks);
    } else {
      cipher.DecryptECBBlocks(data.data(), ours.data(), kBlocks);
    }
    const auto reference = peer(encrypt);
    for (std::size_t i = 0; i < data.size(); i += 8) {
      reference->ProcessBlock(data.data() + i, peers.data() + i);
    }
    EXPECT_EQ(ours, peers) << (encrypt ? "encryption" : "decryption") << ", key bits "
                           << key_bits;
  }
}

TEST(DesTest, LongBlockRunsMatchCryptopp) {
  ExpectLongBlockRunsMatchPeer<Des>(64, 61);
  ExpectLongBlockRunsMatchPeer<TripleDes>(128, 67);
  ExpectLongBlockRunsMatchPeer<TripleDes>(192, 71);
}

}  // namespace
}  // namespace quillan
