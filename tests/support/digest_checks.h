// Checks that every digest's tests share: refusal of work before Init and after Final, and
// agreement with a reference (another library's digest, or a model) on messages of given
// lengths fed whole and in random pieces.
#ifndef QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cryptolib/frame/block_hash.h"
#include "cryptolib/frame/byte_order.h"
#include "cryptolib/frame/hash.h"
#include "support/vector_file.h"

namespace quillan::testing {

using HashMaker = std::function<std::unique_ptr<Hash>()>;
using DigestFunction = std::function<Bytes(const Bytes&)>;

// The digest of message by a fresh object, fed in one Update.
Bytes DigestOf(const HashMaker& make, const Bytes& message);

// Update and Final before Init and after Final raise HashError "Hash not initialized", and
// the refused calls leave the object as it was: Init afterwards gives correct digests.
void ExpectRefusesUninitialized(const HashMaker& make);

// For each length, a random message of that length gives the reference's digest when fed
// whole, and again when fed in random pieces (empty pieces included).
void ExpectAgreesWithReference(const HashMaker& make, const DigestFunction& reference,
                               const std::vector<std::size_t>& lengths, std::uint32_t seed);

// The message lengths around the padding limits of a digest whose length field starts at
// length_start in blocks of block_bytes: one short of the limit (pad and length fit in the
// last block), at it (they need a further block), and the same one and two blocks later,
// with the empty message and whole blocks.
std::vector<std::size_t> PaddingBoundaryLengths(std::size_t block_bytes, std::size_t length_start);

// count lengths drawn at random from 0..max_length.
std::vector<std::size_t> RandomLengths(std::size_t count, std::size_t max_length,
                                       std::uint32_t seed);

// A bare compression function of a 64-byte-block digest with kWords 32-bit state words.
template <std::size_t kWords>
using CompressFunction = void (*)(std::uint32_t (&)[kWords], const std::uint8_t*, std::size_t);

// A big-endian 64-byte-block digest (the SHA-1 and SHA-256 construction) made from one form
// of an algorithm's compression function, so that each form runs through the generic checks.
template <std::size_t kWords>
class CompressionFormHash final : public BlockHash<64> {
 public:
  CompressionFormHash(CompressFunction<kWords> compress, const std::uint32_t (&initial)[kWords])
      : compress_(compress) {
    for (std::size_t i = 0; i < kWords; ++i) initial_[i] = initial[i];
  }

  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return ""; }
  std::int32_t HashSize() const override { return static_cast<std::int32_t>(kWords * 32); }

  void Init() override {
    Wipe();
    for (std::size_t i = 0; i < kWords; ++i) state_[i] = initial_[i];
    initialized_ = true;
  }
  void Final(std::uint8_t* digest) override {
    PadLastBlock(0x80, 56);
    StoreBe64(buffer() + 56, bit_count_low());
    CompressLastBlock();
    for (std::size_t i = 0; i < kWords; ++i) StoreBe32(digest + 4 * i, state_[i]);
    Wipe();
  }

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override {
    compress_(state_, blocks, count);
  }

 private:
  CompressFunction<kWords> compress_;
  std::uint32_t initial_[kWords];
  std::uint32_t state_[kWords] = {};
};

// Two forms of a compression function give the same state from random states on random
// runs of 1 to 8 blocks.
template <std::size_t kWords>
void ExpectSameCompression(CompressFunction<kWords> first, CompressFunction<kWords> second,
                           std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < 200; ++round) {
    std::uint32_t a[kWords];
    std::uint32_t b[kWords];
    for (std::size_t i = 0; i < kWords; ++i) a[i] = b[i] = static_cast<std::uint32_t>(rng());
    Bytes blocks(64 * (1 + rng() % 8));
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(rng());
    first(a, blocks.data(), blocks.size() / 64);
    second(b, blocks.data(), blocks.size() / 64);
    EXPECT_EQ(BytesToHex(reinterpret_cast<const std::uint8_t*>(a), sizeof(a)),
              BytesToHex(reinterpret_cast<const std::uint8_t*>(b), sizeof(b)))
        << "round " << round;
  }
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_DIGEST_CHECKS_H_
