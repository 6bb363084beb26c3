/*
 * Runs DES and triple DES through the shared block-cipher checks, both reading des.vec from
 * separate sections, with only DES marked as taking zero-padded short keys. A second test builds
 * the triple-DES result for a 64-bit key by hand from three single-DES steps and requires the
 * TripleDes class to give the same block.
 */
#include "algorithms/des.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;
using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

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
  // Eight zero bytes, used below as the middle key K2 of the hand-built chain.
  const Bytes zero(8, 0);
  const Bytes plain = HexToBytes("0123456789abcdef");
  Des des;
  // The expected block starts as the plaintext and is transformed in place by each step, since
  // EncryptECB and DecryptECB here take the same buffer as input and output.
  Bytes expected = plain;
  des.Init(key.data(), 64);
  des.EncryptECB(expected.data(), expected.data());
  // The middle step decrypts under K2, as in encrypt-decrypt-encrypt.
  des.Init(zero.data(), 64);
  des.DecryptECB(expected.data(), expected.data());
  // Re-keying with the same key gives K3 = K1 for the last encryption.
  des.Init(key.data(), 64);
  des.EncryptECB(expected.data(), expected.data());

  TripleDes triple;
  Bytes out(8);
  // Only 64 bits are given, so the class must derive K2 and K3 itself for its result to equal the
  // chain above.
  triple.Init(key.data(), 64);
  triple.EncryptECB(plain.data(), out.data());
  EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
}

}  // namespace
}  // namespace quillan
