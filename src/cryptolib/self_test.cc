// The selftest: the known-answer test of every class in the table of algorithms.
#include "algorithms/algorithm_table.h"
#include "cryptolib/crypto_api.h"

namespace quillan::cryptolib {

namespace {

// A class as the self-test runs it: exactly one of cipher and digest is set.
struct RegisteredClass {
  std::string_view name;
  CipherFactory cipher;
  HashFactory digest;
};

// The ciphers in number order, then the digests that have a class (CRC-32 has none).
std::vector<RegisteredClass> RegisteredClasses() {
  std::vector<RegisteredClass> classes;
  for (const CipherDescriptor& c : CipherTable()) classes.push_back({c.constant, c.make, nullptr});
  for (const DigestDescriptor& d : DigestTable()) {
    if (d.make != nullptr) classes.push_back({d.constant, nullptr, d.make});
  }
  return classes;
}

}  // namespace

std::vector<SelfTestResult> SelfTest() noexcept {
  std::vector<SelfTestResult> results;
  try {
    for (const RegisteredClass& c : RegisteredClasses()) {
      bool passed = false;
      try {
        passed = c.cipher != nullptr ? c.cipher()->KnownAnswerTest()
                                     : c.digest()->KnownAnswerTest();
      } catch (...) {
        passed = false;
      }
      results.push_back({std::string(c.name), passed});
    }
  } catch (...) {
    // Not even the list could be made: report no result rather than a partial one.
    results.clear();
  }
  return results;
}

}  // namespace quillan::cryptolib
