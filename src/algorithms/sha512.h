// SHA-384 and SHA-512 (FIPS 180-2): 128-byte blocks of 64-bit big-endian words with a
// 128-bit length field. Sha512Base holds the common state and compression; the two digests
// differ in their initial values and in how much of the state they output. On processors with
// AVX2 or AVX-512 (and BMI2) the message schedule of two or four blocks at a time runs in
// vector registers while the steps stay scalar.
#ifndef QUILLAN_ALGORITHMS_SHA512_H_
#define QUILLAN_ALGORITHMS_SHA512_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptolib/frame/block_hash.h"

namespace quillan {

class Sha512Base : public BlockHash<128> {
 public:
  void Wipe() override;

 protected:
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) final;
  // Init's work: wipe, load the initial values, set the flag.
  void Start(const std::uint64_t (&initial)[8]);
  // Final's work: pad, compress, write the first words state words, wipe.
  void Finish(std::uint8_t* digest, int words);

 private:
  std::uint64_t state_[8] = {};
};

class Sha384 final : public Sha512Base {
 public:
  Sha384() = default;
  ~Sha384() override;

  std::int32_t Id() const override { return 29; }
  std::string_view Algorithm() const override { return "SHA384"; }
  std::int32_t HashSize() const override { return 384; }
  bool KnownAnswerTest() const override;

  void Init() override;
  // The first six of the eight state words.
  void Final(std::uint8_t* digest) override;
};

class Sha512 final : public Sha512Base {
 public:
  Sha512() = default;
  ~Sha512() override;

  std::int32_t Id() const override { return 30; }
  std::string_view Algorithm() const override { return "SHA512"; }
  std::int32_t HashSize() const override { return 512; }
  bool KnownAnswerTest() const override;

  void Init() override;
  void Final(std::uint8_t* digest) override;
};

// The compression function in its three forms, exposed so that tests can hold them against
// each other: plain C++, and with the message schedule on AVX2 (call it only when
// Avx2Usable(); elsewhere it is the plain form) or AVX-512.
namespace sha512_internal {

using CompressFunction = void (*)(std::uint64_t (&)[8], const std::uint8_t*, std::size_t);

void CompressPortable(std::uint64_t (&state)[8], const std::uint8_t* blocks, std::size_t count);
void CompressWithAvx2(std::uint64_t (&state)[8], const std::uint8_t* blocks, std::size_t count);
bool Avx2Usable();
// The schedule of four blocks at a time in zmm registers (the blocks short of a group of four
// one at a time); call it only when Avx512Usable().
void CompressWithAvx512(std::uint64_t (&state)[8], const std::uint8_t* blocks,
                        std::size_t count);
bool Avx512Usable();

}  // namespace sha512_internal

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_SHA512_H_
