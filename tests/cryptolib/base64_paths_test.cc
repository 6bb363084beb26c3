// The Base64 codec's vector path held to its portable path: every length and misalignment
// around the vector blocks, and long texts whose clean runs are broken by pads and invalid
// characters at every position of a vector block.
#include "cryptolib/frame/base64_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cryptolib/frame/base64.h"

namespace quillan {
namespace {

using base64_detail::DecodePortable;
using base64_detail::EncodePortable;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string CleanText(std::size_t n, std::mt19937& rng) {
  std::string text(n, 'A');
  for (char& c : text) c = kAlphabet[rng() % 64];
  return text;
}

TEST(Base64Paths, EncoderMatchesThePortablePath) {
  std::mt19937 rng(1);
  std::string buffer(1200, '\0');
  for (char& b : buffer) b = static_cast<char>(rng());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
  for (std::size_t offset = 0; offset < 32; ++offset) {
    for (std::size_t n = 0; n + offset <= 1100; n += (n < 120 ? 1 : 37)) {
      ASSERT_EQ(Base64Encode(bytes + offset, n), EncodePortable(bytes + offset, n))
          << offset << " " << n;
    }
  }
}

TEST(Base64Paths, DecoderMatchesThePortablePathOnCleanAndMalformedText) {
  std::mt19937 rng(2);
  for (std::size_t offset = 0; offset < 32; ++offset) {
    const std::string text = CleanText(1100, rng);
    for (std::size_t n = 0; n + offset <= text.size(); n += (n < 140 ? 1 : 29)) {
      const std::string_view view(text.data() + offset, n);
      ASSERT_EQ(Base64Decode(view), DecodePortable(view)) << offset << " " << n;
    }
  }
  // Every byte value at every position of the second vector block, behind a clean block and
  // in front of clean text, so that the portable path takes over and hands back.
  for (int c = 0; c < 256; ++c) {
    for (std::size_t position = 32; position < 64; ++position) {
      std::string text = CleanText(200, rng);
      text[position] = static_cast<char>(c);
      ASSERT_EQ(Base64Decode(text), DecodePortable(text)) << c << " at " << position;
    }
  }
  // Long texts with sparse odd characters: pads, spaces, line breaks, high bytes.
  static constexpr char kOdd[] = {'=', ' ', '\n', '\r', '*', '\0', '\x80', '\xff'};
  for (int round = 0; round < 300; ++round) {
    std::string text = CleanText(256 + rng() % 4096, rng);
    const std::size_t odd = rng() % 12;
    for (std::size_t k = 0; k < odd; ++k) text[rng() % text.size()] = kOdd[rng() % sizeof(kOdd)];
    ASSERT_EQ(Base64Decode(text), DecodePortable(text)) << text;
  }
}

// The vector kernels themselves: block counts, and where the decoder stops.
TEST(Base64Paths, VectorKernelsStopWhereTheyMust) {
  if (!base64_detail::CpuHasAvx2()) GTEST_SKIP() << "no AVX2";
  std::mt19937 rng(3);
  std::string bytes(100, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  std::string out(200, '\0');
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  EXPECT_EQ(base64_detail::EncodeBlocksAvx2(data, 27, out.data()), 0u);
  EXPECT_EQ(base64_detail::EncodeBlocksAvx2(data, 28, out.data()), 24u);
  EXPECT_EQ(base64_detail::EncodeBlocksAvx2(data, 75, out.data()), 48u);
  EXPECT_EQ(base64_detail::EncodeBlocksAvx2(data, 76, out.data()), 72u);
  EXPECT_EQ(out.substr(0, 96), EncodePortable(data, 72));

  std::string text = CleanText(128, rng);
  std::string decoded(96, '\0');
  auto* decoded_bytes = reinterpret_cast<std::uint8_t*>(decoded.data());
  EXPECT_EQ(base64_detail::DecodeCleanBlocksAvx2(text.data(), 31, decoded_bytes), 0u);
  EXPECT_EQ(base64_detail::DecodeCleanBlocksAvx2(text.data(), 128, decoded_bytes), 128u);
  EXPECT_EQ(decoded, DecodePortable(text));
  text[70] = '=';
  EXPECT_EQ(base64_detail::DecodeCleanBlocksAvx2(text.data(), 128, decoded_bytes), 64u);
}

}  // namespace
}  // namespace quillan
