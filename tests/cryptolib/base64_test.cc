#include "cryptolib/frame/base64.h"

#include <gtest/gtest.h>

#include <random>

#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BytesToHex;

TEST(Base64, EncodesWithPadding) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", ""}, {"A", "QQ=="}, {"AB", "QUI="}, {"ABC", "QUJD"},
      {"foobar", "Zm9vYmFy"}, {std::string_view("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Encode(c.in), c.out) << c.in;
}

TEST(Base64, DecodesLeniently) {
  const struct {
    std::string_view in;
    std::string_view hex;
  } cases[] = {
      {"", ""},
      {"QQ", ""},                // fewer than four characters: nothing
      {"QQ==", "41"},
      {"QUI=", "4142"},
      {"QUJDQQ", "414243"},      // up to three trailing characters are ignored
      {"QQ==QUJD", "41414243"},  // a pad marker does not end decoding
      {"QUJD Q==", "414243" "41"},  // an invalid character keeps the previous group's value
      {"*UJD", "014243"},        // in the first group it counts as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BytesToHex(reinterpret_cast<const std::uint8_t*>(Base64Decode(c.in).data()),
                         Base64Decode(c.in).size()),
              c.hex)
        << c.in;
  }
}

TEST(Base64, RoundTripsRandomBytes) {
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 200; ++n) {
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
}

}  // namespace
}  // namespace quillan
