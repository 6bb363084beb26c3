// The selftest: every class of the table of algorithms passes its known-answer test.
#include <gtest/gtest.h>

#include <vector>

#include "cryptolib/crypto_api.h"

namespace quillan::cryptolib {
namespace {

TEST(SelfTest, PassesForEveryClass) {
  const std::vector<SelfTestResult> results = SelfTest();
  ASSERT_EQ(results.size(), 30u);
  EXPECT_EQ(results.front().name, "Blowfish");
  EXPECT_EQ(results[15].name, "Rijndael_AES");
  EXPECT_EQ(results[19].name, "gost");
  EXPECT_EQ(results[20].name, "Haval");
  EXPECT_EQ(results.back().name, "Tiger");
  for (const auto& r : results) EXPECT_TRUE(r.passed) << r.name;
}

}  // namespace
}  // namespace quillan::cryptolib
