// The algorithm registry: algorithm numbers 1..20 to cipher classes, digest types 21..30 to
// digest classes (31, CRC-32, has no class), and the list of every class for the self-test.
#ifndef QUILLAN_CRYPTOLIB_ALGORITHM_REGISTRY_H_
#define QUILLAN_CRYPTOLIB_ALGORITHM_REGISTRY_H_

#include <memory>
#include <span>
#include <string_view>

#include "cryptolib/frame/cipher.h"
#include "cryptolib/frame/hash.h"

namespace quillan {

using CipherFactory = std::unique_ptr<Cipher> (*)();

// A fresh, wiped cipher object of algorithm number 1..20; null for any other number.
std::unique_ptr<Cipher> MakeCipher(int number);
// A fresh digest object of type 21..30; null for any other type (31 included).
std::unique_ptr<Hash> MakeDigest(int type);

// One class of the registry, for the self-test.
struct RegisteredClass {
  int number;             // algorithm number or digest type
  std::string_view name;  // the library constant's English name
  CipherFactory cipher;   // exactly one of cipher and digest is set
  HashFactory digest;
};
// Ciphers in algorithm-number order, then digests in type order.
std::span<const RegisteredClass> RegisteredClasses();

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_ALGORITHM_REGISTRY_H_
