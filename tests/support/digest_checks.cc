/*
 * Shared digest checks that drive Hash objects built by a caller's HashMaker and compare their
 * Final output with DigestOf, a reference function, or their own earlier digests. Message bytes
 * and piece sizes come from an mt19937 seeded by the caller, so the same seed and length list
 * always replay the same messages and splits.
 */
#include "support/digest_checks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/random_bytes.h"

namespace quillan::testing {

namespace {

Bytes Finish(Hash& hash) {
  Bytes digest(static_cast<std::size_t>(hash.HashSize()) / 8);
  hash.Final(digest.data());
  return digest;
}

// Passes only when call throws HashError whose text is kHashNotInitialized; a call that returns
// normally adds a failure.
template <typename Call>
void ExpectNotInitialized(Call call) {
  try {
    call();
    ADD_FAILURE() << "expected HashError";
  } catch (const HashError& e) {
    EXPECT_STREQ(e.what(), kHashNotInitialized);
  }
}

}  // namespace

Bytes DigestOf(const HashMaker& make, const Bytes& message) {
  auto hash = make();
  hash->Init();
  hash->Update(message.data(), message.size());
  return Finish(*hash);
}

void ExpectRefusesUninitialized(const HashMaker& make) {
  const Bytes message = ToBytes("abc");
  const Bytes expected = DigestOf(make, message);
  auto hash = make();
  // The 0x5a fill lets the test see that a refused Final wrote nothing into the buffer.
  Bytes digest(static_cast<std::size_t>(hash->HashSize()) / 8, 0x5a);
  const Bytes untouched = digest;

  EXPECT_FALSE(hash->Initialized());
  ExpectNotInitialized([&] { hash->Update(message.data(), message.size()); });
  ExpectNotInitialized([&] { hash->Final(digest.data()); });
  EXPECT_EQ(digest, untouched);

  hash->Init();
  EXPECT_TRUE(hash->Initialized());
  hash->Update(message.data(), message.size());
  EXPECT_EQ(Finish(*hash), expected);
  // Final ends the message, so the object counts as not initialized again until the next Init.
  EXPECT_FALSE(hash->Initialized());

  ExpectNotInitialized([&] { hash->Update(message.data(), message.size()); });
  ExpectNotInitialized([&] { hash->UpdateText("abc"); });
  ExpectNotInitialized([&] { hash->Final(digest.data()); });
  EXPECT_EQ(digest, untouched);

  // Wipe discards a message half way.
  hash->Init();
  // Two of the three bytes, so the Wipe meets a half-fed message.
  hash->Update(message.data(), 2);
  hash->Wipe();
  EXPECT_FALSE(hash->Initialized());
  ExpectNotInitialized([&] { hash->Final(digest.data()); });

  hash->Init();
  hash->UpdateText("abc");
  EXPECT_EQ(Finish(*hash), expected);
}

void ExpectAgreesWithReference(const HashMaker& make, const DigestFunction& reference,
                               const std::vector<std::size_t>& lengths, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto hash = make();
  for (const std::size_t length : lengths) {
    SCOPED_TRACE("length " + std::to_string(length));
    const Bytes message = RandomBytes(rng, length);
    const Bytes expected = reference(message);

    hash->Init();
    hash->Update(message.data(), message.size());
    EXPECT_EQ(BytesToHex(Finish(*hash)), BytesToHex(expected));

    hash->Init();
    std::size_t pos = 0;
    while (pos < message.size()) {
      // Mostly short pieces, now and then a long one, and empty ones too.
      const std::size_t limit = rng() % 4 == 0 ? 300 : 70;
      // rng() % limit may be 0, which gives an empty Update. Pieces are under 70 bytes three times
      // in four and under 300 otherwise, and each is cut to what remains of the message.
      const std::size_t n = std::min<std::size_t>(rng() % limit, message.size() - pos);
      hash->Update(message.data() + pos, n);
      pos += n;
    }
    EXPECT_EQ(BytesToHex(Finish(*hash)), BytesToHex(expected));
  }
}

std::vector<std::size_t> PaddingBoundaryLengths(std::size_t block_bytes,
                                                std::size_t length_start) {
  // With block_bytes 64 and length_start 56, the result is 0, 1, 55, 56, 57, 63, 64 and 65, then
  // each of the last six again plus 64 and plus 128, for twenty lengths in all.
  std::vector<std::size_t> lengths = {0, 1};
  for (std::size_t blocks = 0; blocks < 3; ++blocks) {
    const std::size_t base = blocks * block_bytes;
    for (const std::size_t n : {length_start - 1, length_start, length_start + 1,
                                block_bytes - 1, block_bytes, block_bytes + 1}) {
      lengths.push_back(base + n);
    }
  }
  return lengths;
}

std::vector<std::size_t> RandomLengths(std::size_t count, std::size_t max_length,
                                       std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::size_t> lengths(count);
  // Taking the remainder by max_length + 1 lets max_length itself be drawn.
  for (auto& n : lengths) n = rng() % (max_length + 1);
  return lengths;
}

}  // namespace quillan::testing
