// The digests made from one form of a compression function (portable code, the SHA
// extensions, AVX2, AVX-512): the classes run the widest form the processor has, so each form
// is also run on its own, through the shared digest checks and against the references.
#ifndef QUILLAN_TESTS_ALGORITHMS_DIGEST_FORMS_H_
#define QUILLAN_TESTS_ALGORITHMS_DIGEST_FORMS_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "cryptolib/frame/block_hash.h"
#include "cryptolib/frame/byte_order.h"
#include "support/digest_checks.h"

namespace quillan::testing {

// One form of a digest as a test row: tests drop rows whose usable is false (see Usable), and make
// builds a new hash object over that form each time it is called.
struct DigestForm {
  std::string name;  // letters and digits: "Sha512Avx2"
  bool usable;       // the processor has what the form needs
  HashMaker make;
};

// Index 0 is the portable form and index 1 the SHA-extensions form; digest_peer_test.cc picks them
// by these indices, so the order must stay.
inline std::vector<DigestForm> Sha1Forms() {
  static constexpr std::uint32_t kInitial[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                                0xc3d2e1f0};
  return {
      {"Sha1Portable", true,
       [] {
         // The template argument matches the five words of kInitial, which the object takes as its
         // starting state together with the compression function.
         return std::make_unique<CompressionFormHash<5>>(sha1_internal::CompressPortable,
                                                         kInitial);
       }},
      {"Sha1ShaExtensions", sha1_internal::ShaExtensionsUsable(),
       [] {
         return std::make_unique<CompressionFormHash<5>>(
             sha1_internal::CompressWithShaExtensions, kInitial);
       }},
  };
}

// Same layout as Sha1Forms, with eight state words and the portable form at index 0 and SHA
// extensions at index 1.
inline std::vector<DigestForm> Sha256Forms() {
  static constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  return {
      {"Sha256Portable", true,
       [] {
         return std::make_unique<CompressionFormHash<8>>(sha256_internal::CompressPortable,
                                                         kInitial);
       }},
      {"Sha256ShaExtensions", sha256_internal::ShaExtensionsUsable(),
       [] {
         return std::make_unique<CompressionFormHash<8>>(
             sha256_internal::CompressWithShaExtensions, kInitial);
       }},
  };
}

// SHA-512 over one given form of the compression.
class Sha512Form final : public BlockHash<128> {
 public:
  explicit Sha512Form(sha512_internal::CompressFunction compress) : compress_(compress) {}

  // Fixed values for the base interface; HashSize is in bits, matching the eight 64-bit words that
  // Final writes.
  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return ""; }
  std::int32_t HashSize() const override { return 512; }

  void Init() override {
    static constexpr std::uint64_t kInitial[8] = {
        0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
        0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    Wipe();
    std::memcpy(state_, kInitial, sizeof(state_));
    initialized_ = true;
  }
  void Final(std::uint8_t* digest) override {
    // Pads with 0x80 and zeros up to byte 112 of the 128-byte block, leaving bytes 112 to 127 for
    // the bit count, high 64 bits then low, each big-endian (112 + 8 + 8 = 128).
    PadLastBlock(0x80, 112);
    StoreBe64(buffer() + 112, bit_count_high());
    StoreBe64(buffer() + 120, bit_count_low());
    CompressLastBlock();
    // The digest is the state as eight big-endian words, 64 bytes; Wipe follows so no state is
    // left behind after Final.
    for (int i = 0; i < 8; ++i) StoreBe64(digest + 8 * i, state_[i]);
    Wipe();
  }

 protected:
  // Each block is 128 bytes, so the compression gets count whole blocks from the base class.
  void CompressBlocks(const std::uint8_t* blocks, std::size_t count) override {
    compress_(state_, blocks, count);
  }

 private:
  sha512_internal::CompressFunction compress_;
  // Zero until Init loads the initial state.
  std::uint64_t state_[8] = {};
};

struct Sha512Path {
  std::string name;
  bool usable;
  sha512_internal::CompressFunction compress;
};

// Portable first and always usable; AVX2 and AVX-512 depend on the processor checks.
inline std::vector<Sha512Path> Sha512Paths() {
  return {
      {"Sha512Portable", true, sha512_internal::CompressPortable},
      {"Sha512Avx2", sha512_internal::Avx2Usable(), sha512_internal::CompressWithAvx2},
      {"Sha512Avx512", sha512_internal::Avx512Usable(), sha512_internal::CompressWithAvx512},
  };
}

inline std::vector<DigestForm> Sha512Forms() {
  std::vector<DigestForm> forms;
  for (const Sha512Path& path : Sha512Paths()) {
    // The function pointer is copied out because the lambda outlives path, an element of the
    // temporary vector returned by Sha512Paths(); capturing by value keeps each maker valid.
    const auto compress = path.compress;
    forms.push_back({path.name, path.usable,
                     [compress] { return std::make_unique<Sha512Form>(compress); }});
  }
  return forms;
}

// The usable forms only.
inline std::vector<DigestForm> Usable(const std::vector<DigestForm>& forms) {
  // Keeps the given order and copies each usable row, makers included.
  std::vector<DigestForm> usable;
  for (const DigestForm& form : forms) {
    if (form.usable) usable.push_back(form);
  }
  return usable;
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_ALGORITHMS_DIGEST_FORMS_H_
