// Every digest class through the shared digest checks, one row each: identity, known answers
// (the vector files and each class's own self-test), updates in pieces of every size, reuse
// after Final, and refusal of work outside Init .. Final. The stand-ins made from one form of
// a compression function (sha1_test.cc, sha256_test.cc, sha512_test.cc) run through the same
// checks there; the agreement with other libraries' digests is in digest_peer_test.cc.
#include <gtest/gtest.h>

#include <memory>

#include "algorithms/haval.h"
#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/ripemd128.h"
#include "algorithms/ripemd160.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "algorithms/tiger.h"
#include "support/digest_suite.h"

namespace quillan {
namespace {

using testing::DigestCase;
using testing::DigestChecks;

template <typename Class>
std::unique_ptr<Hash> Make() {
  return std::make_unique<Class>();
}

INSTANTIATE_TEST_SUITE_P(
    , DigestChecks,
    ::testing::Values(
        DigestCase{.name = "Md4", .make = Make<Md4>, .id = 17, .algorithm = "MD4",
                   .hash_bits = 128, .vector_file = "md4.vec", .vector_section = "MD4"},
        DigestCase{.name = "Md5", .make = Make<Md5>, .id = 16, .algorithm = "MD5",
                   .hash_bits = 128, .vector_file = "md5.vec", .vector_section = "MD5"},
        DigestCase{.name = "Ripemd128", .make = Make<Ripemd128>, .id = 27,
                   .algorithm = "RipeMD-128", .hash_bits = 128, .vector_file = "ripemd128.vec",
                   .vector_section = "RIPEMD-128"},
        DigestCase{.name = "Ripemd160", .make = Make<Ripemd160>, .id = 10,
                   .algorithm = "RipeMD-160", .hash_bits = 160, .vector_file = "ripemd160.vec",
                   .vector_section = "RIPEMD-160"},
        DigestCase{.name = "Tiger", .make = Make<Tiger>, .id = 18, .algorithm = "Tiger",
                   .hash_bits = 192, .vector_file = "tiger.vec", .vector_section = "Tiger"},
        DigestCase{.name = "Sha1", .make = Make<Sha1>, .id = 2, .algorithm = "SHA1",
                   .hash_bits = 160, .vector_file = "sha1.vec", .vector_section = "SHA-1"},
        DigestCase{.name = "Sha256", .make = Make<Sha256>, .id = 28, .algorithm = "SHA256",
                   .hash_bits = 256, .vector_file = "sha256.vec", .vector_section = "SHA-256"},
        DigestCase{.name = "Sha384", .make = Make<Sha384>, .id = 29, .algorithm = "SHA384",
                   .hash_bits = 384, .vector_file = "sha512.vec", .vector_section = "SHA-384"},
        DigestCase{.name = "Sha512", .make = Make<Sha512>, .id = 30, .algorithm = "SHA512",
                   .hash_bits = 512, .vector_file = "sha512.vec", .vector_section = "SHA-512"},
        DigestCase{.name = "Haval", .make = Make<Haval>, .id = 14,
                   .algorithm = "Haval (256bit, 5 passes)", .hash_bits = 256,
                   .vector_file = "haval.vec", .vector_section = "HAVAL-256/5 pad 0x80"}),
    testing::DigestCaseName);

}  // namespace
}  // namespace quillan
