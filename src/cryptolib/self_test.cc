// The selftest: every registered class's known-answer test.
#include "cryptolib/algorithm_registry.h"
#include "cryptolib/crypto_api.h"

namespace quillan::cryptolib {

std::vector<SelfTestResult> SelfTest() {
  std::vector<SelfTestResult> results;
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
  return results;
}

}  // namespace quillan::cryptolib
