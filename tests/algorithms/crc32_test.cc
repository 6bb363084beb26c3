#include "algorithms/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>

#include "support/random_bytes.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// zlib's CRC-32, the value this one promises (zlib is there for every build, Windows
// included).
std::uint32_t ZlibCrc32(const std::uint8_t* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths of at most uInt; the test's pieces are far below that.
  crc = crc32(crc, data, static_cast<uInt>(size));
  return static_cast<std::uint32_t>(crc);
}

TEST(Crc32, KnownValues) {
  const struct {
    std::string_view text;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000},
      {"a", 0xe8b7be43},
      {"123456789", 0xcbf43926},
      {"The quick brown fox jumps over the lazy dog", 0x414fa339},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32Update(0, reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()),
              c.crc)
        << c.text;
  }
}

TEST(Crc32, EmptyInputLeavesTheValue) {
  EXPECT_EQ(Crc32Update(0xcbf43926, nullptr, 0), 0xcbf43926u);
}

// zlib's value on random data of many lengths at every alignment, computed whole and carried
// on over random pieces: the value of one call continues into the next.
TEST(Crc32, AgreesWithZlibWholeAndInPieces) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    const std::size_t size = round < 300 ? rng() % 600 : rng() % 70000;
    const std::size_t offset = rng() % 16;
    const Bytes buffer = RandomBytes(rng, offset + size);
    const std::uint8_t* data = buffer.data() + offset;
    const std::uint32_t expected = ZlibCrc32(data, size);
    EXPECT_EQ(Crc32Update(0, data, size), expected) << size << " bytes at offset " << offset;
    std::uint32_t crc = 0;
    for (std::size_t done = 0; done < size;) {
      const std::size_t piece = std::min<std::size_t>(size - done, rng() % 200);
      crc = Crc32Update(crc, data + done, piece);
      done += piece;
    }
    EXPECT_EQ(crc, expected) << size << " bytes in pieces";
  }
}

}  // namespace
}  // namespace quillan
