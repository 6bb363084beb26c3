#include "cryptolib/frame/base64.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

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

// The lenient decoder written out one character at a time, exactly as its rules read: the
// reference that the table-driven decoder must match on every input.
std::string ReferenceDecode(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr std::uint8_t kPad = 255;
  std::string out;
  std::uint8_t x[4] = {0, 0, 0, 0};
  for (std::size_t g = 0; g < text.size() / 4; ++g) {
    for (int k = 0; k < 4; ++k) {
      const char c = text[g * 4 + k];
      const std::size_t index = kAlphabet.find(c);
      if (c == '=') {
        x[k] = kPad;
      } else if (index != std::string_view::npos) {
        x[k] = static_cast<std::uint8_t>(index);
      }
    }
    out += static_cast<char>((x[0] << 2) | (x[1] >> 4));
    if (x[2] == kPad) continue;
    out += static_cast<char>((x[1] << 4) | (x[2] >> 2));
    if (x[3] == kPad) continue;
    out += static_cast<char>((x[2] << 6) | x[3]);
  }
  return out;
}

// Texts mixing clean runs with pads and invalid characters at every rate, so that the decoder
// moves between clean groups and groups under the full rules in every order: a pad or an
// invalid character right after clean groups, pads carried into later groups, pads in the
// first two positions, bytes above 0x7F.
TEST(Base64, DecoderMatchesTheCharacterRulesOnMalformedText) {
  std::mt19937 rng(12);
  static constexpr std::array<char, 8> kOdd = {'=', ' ', '\n', '*', '\0', '\x80', '\xff', '-'};
  for (int round = 0; round < 4000; ++round) {
    const std::size_t length = rng() % 160;
    const unsigned odd_per_mille = std::array{0u, 5u, 50u, 300u, 1000u}[round % 5];
    std::string text(length, '\0');
    for (char& c : text) {
      if (rng() % 1000 < odd_per_mille) {
        c = kOdd[rng() % kOdd.size()];
      } else {
        c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[rng() % 64];
      }
    }
    ASSERT_EQ(Base64Decode(text), ReferenceDecode(text)) << text;
  }
  for (int c = 0; c < 256; ++c) {
    for (int k = 0; k < 4; ++k) {
      std::string text = "QUJDQUJDQUJD";
      text[4 + k] = static_cast<char>(c);
      ASSERT_EQ(Base64Decode(text), ReferenceDecode(text)) << c << " at " << k;
    }
  }
}

// Every length around the encoder's six-byte steps, from misaligned starts.
TEST(Base64, EncoderMatchesTheReferenceAtEveryLengthAndOffset) {
  std::mt19937 rng(3);
  std::string buffer(300, '\0');
  for (auto& b : buffer) b = static_cast<char>(rng());
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t n = 0; n + offset <= 260; ++n) {
      const std::string_view bytes(buffer.data() + offset, n);
      const std::string text = Base64Encode(bytes);
      ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
      ASSERT_EQ(ReferenceDecode(text), bytes) << n;
      if (n % 3 != 0) {
        ASSERT_EQ(text.back(), '=');
      }
    }
  }
}

}  // namespace
}  // namespace quillan
