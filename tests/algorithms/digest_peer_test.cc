// Every digest that another library has, against that library's digest (Crypto++), one row
// each: messages around the padding limits and of random lengths, fed whole and in random
// pieces. The forms of the compression functions (portable, SHA extensions, AVX2, AVX-512)
// each have a row too, so that every form is held to the library whatever the processor
// picks. HAVAL with this tool's pad byte has no library; its reference is the model in
// haval_test.cc.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/ripemd128.h"
#include "algorithms/ripemd160.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "algorithms/tiger.h"
#include "digest_forms.h"
#include "support/digest_peer_checks.h"
#include "support/digest_suite.h"

namespace quillan {
namespace {

using testing::CryptoppDigest;
using testing::DigestAgreement;
using testing::DigestReferenceCase;

template <typename Class>
std::unique_ptr<Hash> Make() {
  return std::make_unique<Class>();
}

// A row for a 64-byte-block digest with the usual seeds.
DigestReferenceCase Row64(std::string name, testing::HashMaker make,
                          testing::DigestFunction peer) {
  return {.name = std::move(name), .make = std::move(make), .reference = std::move(peer)};
}

std::vector<DigestReferenceCase> Rows() {
  std::vector<DigestReferenceCase> rows = {
      Row64("Md4", Make<Md4>, CryptoppDigest<CryptoPP::Weak::MD4>),
      Row64("Md5", Make<Md5>, CryptoppDigest<CryptoPP::Weak::MD5>),
      Row64("Ripemd128", Make<Ripemd128>, CryptoppDigest<CryptoPP::RIPEMD128>),
      Row64("Ripemd160", Make<Ripemd160>, CryptoppDigest<CryptoPP::RIPEMD160>),
      Row64("Tiger", Make<Tiger>, CryptoppDigest<CryptoPP::Tiger>),
      Row64("Sha1", Make<Sha1>, CryptoppDigest<CryptoPP::SHA1>),
      Row64("Sha256", Make<Sha256>, CryptoppDigest<CryptoPP::SHA256>),
      {.name = "Sha384",
       .make = Make<Sha384>,
       .reference = CryptoppDigest<CryptoPP::SHA384>,
       .block_bytes = 128,
       .length_start = 112},
      {.name = "Sha512",
       .make = Make<Sha512>,
       .reference = CryptoppDigest<CryptoPP::SHA512>,
       .block_bytes = 128,
       .length_start = 112,
       .boundary_seed = 11,
       .random_lengths_seed = 12,
       .random_seed = 13},
  };
  // The forms: SHA-1's and SHA-256's on random lengths of up to 3000 bytes; SHA-512's on
  // lengths of 0 to 14 blocks, which leave every short tail of the two- and four-block forms.
  const auto add_forms = [&rows](const std::vector<testing::DigestForm>& forms,
                                 const testing::DigestFunction& peer, std::uint32_t seed) {
    for (const testing::DigestForm& form : testing::Usable(forms)) {
      rows.push_back({.name = form.name,
                      .make = form.make,
                      .reference = peer,
                      .boundary_seed = seed,
                      .random_count = 100,
                      .random_lengths_seed = seed + 1,
                      .random_seed = seed + 2});
    }
  };
  add_forms({testing::Sha1Forms()[0]}, CryptoppDigest<CryptoPP::SHA1>, 21);
  add_forms({testing::Sha1Forms()[1]}, CryptoppDigest<CryptoPP::SHA1>, 31);
  add_forms({testing::Sha256Forms()[0]}, CryptoppDigest<CryptoPP::SHA256>, 21);
  add_forms({testing::Sha256Forms()[1]}, CryptoppDigest<CryptoPP::SHA256>, 31);
  for (const testing::DigestForm& form : testing::Usable(testing::Sha512Forms())) {
    rows.push_back({.name = form.name,
                    .make = form.make,
                    .reference = CryptoppDigest<CryptoPP::SHA512>,
                    .block_bytes = 128,
                    .length_start = 112,
                    .boundary_seed = 51,
                    .random_count = 120,
                    .random_max_length = 14 * 128,
                    .random_lengths_seed = 52,
                    .random_seed = 53});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(, DigestAgreement, ::testing::ValuesIn(Rows()),
                         testing::DigestReferenceCaseName);

}  // namespace
}  // namespace quillan
