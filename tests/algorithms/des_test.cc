#include "algorithms/des.h"

#include <cryptopp/des.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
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

}  // namespace
}  // namespace quillan
