// Digests of other libraries as references for the digest checks (Linux only: the libraries
// have no Windows builds here).
#ifndef QUILLAN_TESTS_SUPPORT_DIGEST_PEER_CHECKS_H_
#define QUILLAN_TESTS_SUPPORT_DIGEST_PEER_CHECKS_H_

#include "support/digest_checks.h"
#include "support/vector_file.h"

namespace quillan::testing {

// The digest of message by a Crypto++ hash class (whose header the caller includes).
template <typename CryptoppHash>
Bytes CryptoppDigest(const Bytes& message) {
  CryptoppHash hash;
  Bytes digest(hash.DigestSize());
  hash.CalculateDigest(digest.data(), message.data(), message.size());
  return digest;
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_DIGEST_PEER_CHECKS_H_
