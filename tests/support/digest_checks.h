// Checks that every digest's tests share: refusal of work before Init and after Final, and
// agreement with a peer on messages of given lengths fed whole and in random pieces.
#ifndef QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cryptolib/hash.h"
#include "support/vector_file.h"

namespace quillan::testing {

using HashMaker = std::function<std::unique_ptr<Hash>()>;
using DigestFunction = std::function<Bytes(const Bytes&)>;

// The digest of message by a fresh object, fed in one Update.
Bytes DigestOf(const HashMaker& make, const Bytes& message);

// Update and Final before Init and after Final raise HashError "Hash not initialized", and
// the refused calls leave the object as it was: Init afterwards gives correct digests.
void ExpectRefusesUninitialized(const HashMaker& make);

// For each length, a random message of that length gives the peer's digest when fed whole,
// and again when fed in random pieces (empty pieces included).
void ExpectAgreesWithPeer(const HashMaker& make, const DigestFunction& peer,
                          const std::vector<std::size_t>& lengths, std::uint32_t seed);

// The message lengths around the padding limits of a digest whose length field starts at
// length_start in blocks of block_bytes: one short of the limit (pad and length fit in the
// last block), at it (they need a further block), and the same one and two blocks later,
// with the empty message and whole blocks.
std::vector<std::size_t> PaddingBoundaryLengths(std::size_t block_bytes, std::size_t length_start);

// count lengths drawn at random from 0..max_length.
std::vector<std::size_t> RandomLengths(std::size_t count, std::size_t max_length,
                                       std::uint32_t seed);

// The digest of message by a Crypto++ hash class (whose header the caller includes).
template <typename CryptoppHash>
Bytes CryptoppDigest(const Bytes& message) {
  CryptoppHash hash;
  Bytes digest(hash.DigestSize());
  hash.CalculateDigest(digest.data(), message.data(), message.size());
  return digest;
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_
