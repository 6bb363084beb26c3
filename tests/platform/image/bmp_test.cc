// Device-independent bitmaps and BMP files: every depth and row order decodes to known
// pixels, the writers' output reads back unchanged, and damaged headers, sizes and offsets
// are refused without reading past the bytes.
#include "platform/image/bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/image/dib_fixtures.h"

namespace quillan::platform {
namespace {

using image_fixtures::Bytes;
using image_fixtures::Concat;
using image_fixtures::DepthFixtures;
using image_fixtures::DibHeader;

// The fixture as a BMP file whose pixel rows start `gap` bytes after the palette.
Bytes AsBmpFile(const Bytes& dib, std::size_t bits_offset_in_dib, std::size_t gap) {
  // The 14-byte file header gets the total size 14 + dib + gap and the row offset 14 + bits_offset
  // + gap; for a 60-byte DIB with rows at 52 and a gap of 6 that is 80 and 72.
  Bytes file = image_fixtures::BmpFileHeader(
      static_cast<std::uint32_t>(14 + dib.size() + gap),
      static_cast<std::uint32_t>(14 + bits_offset_in_dib + gap));
  // Header and palette first, then gap bytes of 0xCC that would show up in the pixels if read as
  // rows, then the rows themselves.
  file.insert(file.end(), dib.begin(), dib.begin() + bits_offset_in_dib);
  file.insert(file.end(), gap, 0xCC);
  file.insert(file.end(), dib.begin() + bits_offset_in_dib, dib.end());
  return file;
}

TEST(BmpTest, EveryDepthAndRowOrderDecodesToKnownPixels) {
  for (const auto& fixture : DepthFixtures()) {
    SCOPED_TRACE(fixture.name);
    const auto image = DecodeDib(fixture.dib);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, fixture.width);
    EXPECT_EQ(image->height, fixture.height);
    EXPECT_EQ(image->pixels, fixture.expected);

    // The same pixels from a BMP file, with the rows placed after a gap as the file header's
    // offset allows; the end of the rows is what the file consumed.
    const auto layout = ParseDibLayout(fixture.dib, 0);
    ASSERT_TRUE(layout);
    const Bytes file = AsBmpFile(fixture.dib, layout->bits_offset, 6);
    std::size_t consumed = 0;
    const auto from_file = DecodeBmpFile(file, &consumed);
    ASSERT_TRUE(from_file);
    EXPECT_EQ(from_file->pixels, fixture.expected);
    // The rows end at the end of the file, so the decoder reports the whole file as consumed.
    EXPECT_EQ(consumed, file.size());
  }
}

TEST(BmpTest, AlphaAsStoredOnRequest) {
  // One 32-bit pixel whose alpha byte is zero.
  const Bytes dib = Concat({DibHeader({.width = 1, .height = 1, .bit_count = 32}),
                            {0x01, 0x02, 0x03, 0x00}});
  const auto layout = ParseDibLayout(dib, 0);
  ASSERT_TRUE(layout);
  // The bytes 01 02 03 read as blue, green, red, giving 0x00030201 with the stored zero alpha; in
  // the other mode the only pixel's alpha is zero, so every alpha is, and it becomes 0xFF.
  EXPECT_EQ(DecodeDibPixels(dib, *layout, DibAlpha::kAsStored).pixels[0], 0x00030201u);
  EXPECT_EQ(DecodeDibPixels(dib, *layout, DibAlpha::kOpaqueWhenAllZero).pixels[0], 0xFF030201u);
}

TEST(BmpTest, LayoutOfTheRowsAndPalette) {
  const auto fixture = DepthFixtures()[1];  // 4 bits, three palette entries, top-down
  const auto layout = ParseDibLayout(fixture.dib, 0);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->top_down);
  // The palette follows the 40-byte header; three 4-byte entries end it at 52, where the rows
  // begin.
  EXPECT_EQ(layout->palette_offset, 40u);
  EXPECT_EQ(layout->palette_entries, 3u);
  EXPECT_EQ(layout->bits_offset, 52u);
  // Each 4-bit row is padded to a 32-bit boundary, 4 bytes here.
  EXPECT_EQ(layout->row_stride, 4u);
  // end() is bits_offset plus the stride times the height, the exact fixture size.
  EXPECT_EQ(layout->end(), fixture.dib.size());
  // Rows round up to whole 32-bit units: 33 one-bit pixels need 33 bits, so 64 bits or 8 bytes;
  // three 24-bit pixels need 72 bits, so 96 bits or 12 bytes.
  EXPECT_EQ(DibRowStride(1, 1), 4u);
  EXPECT_EQ(DibRowStride(33, 1), 8u);
  EXPECT_EQ(DibRowStride(3, 24), 12u);
  EXPECT_EQ(DibRowStride(4096, 32), 16384u);
  // A width of 4097 is refused, the same limit as in the "too wide" case below, and so is a depth
  // of 2.
  EXPECT_EQ(DibRowStride(4097, 1), std::nullopt);
  EXPECT_EQ(DibRowStride(1, 2), std::nullopt);
}

TEST(BmpTest, RefusesHeadersItDoesNotDecode) {
  struct Case {
    const char* name;
    image_fixtures::DibHeaderFields header;
    std::size_t extra_bytes;
  };
  // Each case adds enough bytes that only the named field is at fault: "too tall" has 4 * 4097
  // bytes, a 4-byte row for each of its rows, while "rows past the end" needs 4096 * 4096 * 4
  // bytes and has 4096.
  const Case cases[] = {
      {"rle8", {.width = 1, .height = 1, .bit_count = 8, .compression = 1}, 1024},
      {"rle4", {.width = 1, .height = 1, .bit_count = 4, .compression = 2}, 1024},
      {"bit fields", {.width = 1, .height = 1, .bit_count = 32, .compression = 3}, 1024},
      {"jpeg", {.width = 1, .height = 1, .bit_count = 0, .compression = 4}, 1024},
      {"png", {.width = 1, .height = 1, .bit_count = 0, .compression = 5}, 1024},
      {"no planes", {.width = 1, .height = 1, .bit_count = 24, .planes = 0}, 64},
      {"two planes", {.width = 1, .height = 1, .bit_count = 24, .planes = 2}, 64},
      {"2 bits per pixel", {.width = 1, .height = 1, .bit_count = 2}, 64},
      {"zero width", {.width = 0, .height = 1, .bit_count = 24}, 64},
      {"negative width", {.width = -1, .height = 1, .bit_count = 24}, 64},
      {"too wide", {.width = 4097, .height = 1, .bit_count = 1}, 4096},
      {"zero height", {.width = 1, .height = 0, .bit_count = 24}, 64},
      {"most negative height", {.width = 1, .height = INT32_MIN, .bit_count = 24}, 64},
      {"too tall", {.width = 1, .height = 4097, .bit_count = 1}, 4 * 4097},
      {"too tall top-down", {.width = 1, .height = -4097, .bit_count = 1}, 4 * 4097},
      {"header size below 40", {.width = 1, .height = 1, .bit_count = 24, .header_size = 12}, 64},
      {"header size past the end",
       {.width = 1, .height = 1, .bit_count = 24, .header_size = 0xFFFFFFFF}, 64},
      {"palette larger than the depth", {.width = 1, .height = 1, .bit_count = 1,
                                         .colors_used = 3}, 64},
      {"palette past the end", {.width = 1, .height = 1, .bit_count = 24,
                                .colors_used = 0x40000000}, 64},
      {"largest palette count", {.width = 1, .height = 1, .bit_count = 24,
                                 .colors_used = 0xFFFFFFFF}, 64},
      {"rows past the end", {.width = 4096, .height = 4096, .bit_count = 32}, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes dib = DibHeader(c.header);
    dib.resize(dib.size() + c.extra_bytes, 0);
    EXPECT_EQ(ParseDibLayout(dib, 0), std::nullopt);
    // Both the layout parser and the full decoder refuse each header.
    EXPECT_EQ(DecodeDib(dib), std::nullopt);
  }
}

TEST(BmpTest, RefusesDamagedFileHeaders) {
  const auto fixture = DepthFixtures()[2];  // 8 bits, two palette entries: rows at 48
  // With no gap the rows start at 14 + 48 = 62 in the file.
  Bytes file = AsBmpFile(fixture.dib, 48, 0);
  ASSERT_TRUE(DecodeBmpFile(file));

  // Returns a copy of the file with bytes overwritten at the given offset.
  const auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    Bytes damaged = file;
    std::copy(bytes.begin(), bytes.end(), damaged.begin() + offset);
    return damaged;
  };
  EXPECT_EQ(DecodeBmpFile(with(0, {'B', 'A'})), std::nullopt) << "magic";
  // The row offset is little-endian at byte 10; 14 + 47 starts the rows one byte inside the
  // palette, and 14 + 49 pushes the last row byte past the end.
  EXPECT_EQ(DecodeBmpFile(with(10, {14 + 47, 0, 0, 0})), std::nullopt) << "rows over palette";
  EXPECT_EQ(DecodeBmpFile(with(10, {14 + 49, 0, 0, 0})), std::nullopt) << "rows past the end";
  EXPECT_EQ(DecodeBmpFile(with(10, {0xFF, 0xFF, 0xFF, 0xFF})), std::nullopt) << "offset";
  // The file size field is not trusted: a wrong one changes nothing.
  EXPECT_TRUE(DecodeBmpFile(with(2, {0xFF, 0xFF, 0xFF, 0xFF})));
  // Just the magic, with nothing after it.
  EXPECT_EQ(DecodeBmpFile(Bytes{'B', 'M'}), std::nullopt);
}

TEST(BmpTest, EveryTruncationIsRefused) {
  for (const auto& fixture : DepthFixtures()) {
    SCOPED_TRACE(fixture.name);
    const auto layout = ParseDibLayout(fixture.dib, 0);
    ASSERT_TRUE(layout);
    const Bytes file = AsBmpFile(fixture.dib, layout->bits_offset, 0);
    // Every prefix shorter than the whole, from zero bytes up, must be refused.
    for (std::size_t length = 0; length < fixture.dib.size(); ++length) {
      // A copy of exactly that length, so that a read past it is an error under ASan.
      const Bytes cut(fixture.dib.begin(), fixture.dib.begin() + length);
      EXPECT_EQ(DecodeDib(cut), std::nullopt) << length;
    }
    for (std::size_t length = 0; length < file.size(); ++length) {
      const Bytes cut(file.begin(), file.begin() + length);
      EXPECT_EQ(DecodeBmpFile(cut), std::nullopt) << length;
    }
  }
}

// Fills each pixel with a raw 32-bit random value, alpha included; Create is dereferenced with no
// check.
Image RandomImage(int width, int height, std::mt19937* random) {
  Image image = *Image::Create(width, height);
  for (Pixel& pixel : image.pixels) pixel = static_cast<Pixel>((*random)());
  return image;
}

TEST(BmpTest, DirectColourWritersReadBack) {
  // A fixed seed makes every run see the same pixels.
  std::mt19937 random(7);
  // Widths 1 to 9 cover every amount of row padding for 24 bits, since 3 * width modulo 4 takes
  // all four values.
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    const Image image = RandomImage(width, 3, &random);
    const Bytes dib32 = EncodeDib(image, 32);
    // 32 bits keep every channel, alpha too, so the image comes back equal.
    EXPECT_EQ(DecodeDib(dib32), image);

    Image opaque = image;
    for (Pixel& pixel : opaque.pixels) pixel = WithAlpha(pixel, 0xFF);
    const Bytes dib24 = EncodeDib(image, 24);
    // 24 bits store no alpha, so the decoded image equals the original with alpha forced to 0xFF.
    EXPECT_EQ(DecodeDib(dib24), opaque);

    const Bytes file = BmpFileFromDib(dib24);
    std::size_t consumed = 0;
    EXPECT_EQ(DecodeBmpFile(file, &consumed), opaque);
    EXPECT_EQ(consumed, file.size());
  }
  // A depth of 16 and an empty image both encode to empty bytes.
  EXPECT_TRUE(EncodeDib(*Image::Create(2, 2), 16).empty());
  EXPECT_TRUE(EncodeDib(Image{}, 32).empty());
}

TEST(BmpTest, IndexedWritersReadBack) {
  std::mt19937 random(11);
  for (int depth : {1, 4, 8}) {
    for (int width : {1, 3, 8, 9, 33}) {
      SCOPED_TRACE(::testing::Message() << depth << " bits, width " << width);
      IndexedImage indexed{width, 2, depth, {}, {}};
      // 200 colours gives an 8-bit palette shorter than the full 256.
      const int colors = depth == 8 ? 200 : 1 << depth;  // a palette shorter than 256 too
      for (int i = 0; i < colors; ++i) {
        indexed.palette.push_back(WithAlpha(static_cast<Pixel>(random()), 0xFF));
      }
      Image expected = *Image::Create(width, 2);
      for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        // Each index stays below the palette size, and the expected pixel is that palette entry.
        indexed.indexes.push_back(static_cast<std::uint8_t>(random() % colors));
        expected.pixels[i] = indexed.palette[indexed.indexes.back()];
      }
      EXPECT_EQ(DecodeDib(EncodeIndexedDib(indexed)), expected);
    }
  }
  // Index 2 points past a two-entry palette.
  IndexedImage bad{2, 1, 1, {0xFF000000, 0xFFFFFFFF}, {0, 2}};
  EXPECT_TRUE(EncodeIndexedDib(bad).empty()) << "index past the palette";
  // Three entries are more than 1 bit can address.
  bad = {2, 1, 1, {0, 0, 0}, {0, 1}};
  EXPECT_TRUE(EncodeIndexedDib(bad).empty()) << "palette larger than the depth";
  // One index for a 2 by 1 image is too few.
  bad = {2, 1, 8, {0}, {0}};
  EXPECT_TRUE(EncodeIndexedDib(bad).empty()) << "index count";
  // Ten bytes are too few for a DIB header.
  EXPECT_TRUE(BmpFileFromDib(Bytes(10, 0)).empty());
}

}  // namespace
}  // namespace quillan::platform
