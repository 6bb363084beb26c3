// Icon files: the entry that suits a requested size, transparency from alpha or the AND
// mask, the 8-bit writer's exact layout and read-back, and damaged files refused.
#include "platform/image/icon.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/image/dib_fixtures.h"

namespace quillan::platform {
namespace {

using image_fixtures::Bytes;
using image_fixtures::EntryDib;
using image_fixtures::IconFile;

TEST(IconTest, PicksTheEntryThatSuitsTheRequestedSize) {
  const Pixel a = 0xFF0000AA, b = 0xFF0000BB, c = 0xFF0000CC, d = 0xFF0000DD;
  // Each entry is filled with its own colour and EntryDib leaves every mask bit clear, so
  // pixels[0] names the entry chosen and reads back opaque.
  const Bytes file = IconFile({EntryDib(16, 16, 8, a), EntryDib(32, 32, 4, b),
                               EntryDib(32, 32, 32, c), EntryDib(48, 48, 8, d)});
  struct Case {
    int preferred;
    int width;
    Pixel color;
  };
  // Of the two 32x32 entries, at 4 and at 32 bits, a request for 32 gets c. A request beyond
  // either end takes the nearest size, so 256 gets 48 and 1 gets 16.
  const Case cases[] = {
      {32, 32, c},   // exact size, the most colours of the two
      {16, 16, a},   {48, 48, d},
      {24, 32, c},   // 16 and 32 are as near: the larger
      {40, 48, d},   // 32 and 48 are as near: the larger
      {256, 48, d},  {1, 16, a},
      {INT_MIN, 16, a}, {INT_MAX, 48, d},  // clamped, not overflowing
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.preferred);
    const auto icon = ReadIcon(file, test.preferred);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, test.width);
    EXPECT_EQ(icon->height, test.width);
    EXPECT_EQ(icon->pixels[0], test.color);
  }
}

TEST(IconTest, PassesOverEntriesItCannotDecode) {
  Bytes png_entry = EntryDib(32, 32, 32, 0xFF000001);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::copy(std::begin(signature), std::end(signature), png_entry.begin());
  Bytes cut_entry = EntryDib(32, 32, 8, 0xFF000002);
  // IconFile records the shortened size in the directory, so only the DIB itself falls short.
  cut_entry.resize(cut_entry.size() - 1);  // the last byte of its mask is missing
  Bytes compressed_entry = EntryDib(32, 32, 8, 0xFF000003);
  // Offset 16 is the compression field, after the 4-byte size, width and height and the 2-byte
  // planes and bit count.
  compressed_entry[16] = 1;  // RLE8
  const Bytes file = IconFile({png_entry, cut_entry, compressed_entry,
                               EntryDib(16, 16, 24, 0xFF000004)});
  // With the three 32x32 entries undecodable, the 16x16 one is chosen, although it is further from
  // the request.
  const auto icon = ReadIcon(file, 32);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 16);
  EXPECT_EQ(icon->pixels[0], 0xFF000004u);
}

TEST(IconTest, TransparencyFromAlphaOrFromTheMask) {
  const auto left_half = [](int x, int) { return x < 2; };
  struct Case {
    const char* name;
    int depth;
    Pixel color;
    Pixel left;
    Pixel right;
  };
  // Masked pixels keep their RGB and lose only alpha. For 24 bits EntryDib writes three colour
  // bytes, and at 4 bits every index is 0, whose palette entry drops the alpha, so both take their
  // alpha from the mask.
  const Case cases[] = {
      // Alpha present: it decides, the mask is ignored.
      {"32 bits with alpha", 32, 0x80102030, 0x80102030, 0x80102030},
      // Alpha 0 everywhere: written before alpha existed, so the mask decides.
      {"32 bits without alpha", 32, 0x00102030, 0x00102030, 0xFF102030},
      {"24 bits", 24, 0x00102030, 0x00102030, 0xFF102030},
      {"4 bits", 4, 0xFF102030, 0x00102030, 0xFF102030},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto icon = ReadIcon(IconFile({EntryDib(4, 2, test.depth, test.color, left_half)}), 4);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels, (std::vector<Pixel>{test.left, test.left, test.right, test.right,
                                                test.left, test.left, test.right, test.right}));
  }
}

TEST(IconTest, WindowIconLayoutIs2238Bytes) {
  const auto icon = WriteIcon8(*Image::Create(32, 32, 0xFF336699));
  ASSERT_TRUE(icon);
  // 6 header bytes and one 16-byte entry make 22. The DIB is 40 header bytes, a 1024-byte palette,
  // 32 rows of 32 indexes and 32 mask rows of 4 bytes: 2216 in all, or 0x08A8.
  ASSERT_EQ(icon->size(), 2238u);
  const Bytes directory(icon->begin(), icon->begin() + 22);
  EXPECT_EQ(directory, (Bytes{0, 0, 1, 0, 1, 0,                  // icon file, one entry
                              32, 32, 0, 0, 1, 0, 8, 0,          // 32x32, 256 colours, 8 bits
                              0xA8, 0x08, 0, 0, 22, 0, 0, 0}));  // 2216 bytes at 22
  const Bytes header(icon->begin() + 22, icon->begin() + 38);
  // Height 64 counts colour rows and mask rows together.
  EXPECT_EQ(header, (Bytes{40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 8, 0}));
}

// Squared distance of two colours' RGB.
int Distance(Pixel a, Pixel b) {
  // Each difference lies in -255..255, so the sum is at most 195075 and fits an int.
  const int red = PixelRed(a) - PixelRed(b);
  const int green = PixelGreen(a) - PixelGreen(b);
  const int blue = PixelBlue(a) - PixelBlue(b);
  return red * red + green * green + blue * blue;
}

TEST(IconTest, EightBitIconReadsBack) {
  std::mt19937 random(3);
  for (int size : {1, 17, 32, 256}) {
    SCOPED_TRACE(size);
    Image image = *Image::Create(size, size);
    for (Pixel& pixel : image.pixels) pixel = static_cast<Pixel>(random());
    image.pixels[0] = WithAlpha(image.pixels[0], 127);  // the edges of the alpha threshold
    if (size > 1) image.pixels[1] = WithAlpha(image.pixels[1], 128);

    const auto icon = WriteIcon8(image);
    ASSERT_TRUE(icon);
    const auto back = ReadIcon(*icon, size);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, size);
    ASSERT_EQ(back->height, size);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      // Read-back alpha is all or nothing: 127 reads as 0 and 128 as 0xFF.
      const bool opaque = PixelAlpha(image.pixels[i]) >= 128;
      ASSERT_EQ(PixelAlpha(back->pixels[i]), opaque ? 0xFF : 0x00) << i;
      // The cube's levels are 51 apart: no channel is further than 25.5 from one.
      if (opaque) {
        // Each channel is less than 26 off, so 3 * 26 * 26 = 2028 bounds any opaque pixel; the
        // colours of clear pixels are not compared.
        ASSERT_LE(Distance(back->pixels[i], image.pixels[i]), 3 * 26 * 26) << i;
      }
    }
  }
}

TEST(IconTest, PaletteColoursAreKeptExactly) {
  Image image = *Image::Create(8, 4);
  // Pixel i is red levels[i % 6], green levels[(i / 6) % 6] and blue levels[5 - i % 6], so i = 7
  // gives 51, 51, 204. Pixels 0 to 30 all differ.
  const std::uint8_t levels[] = {0, 51, 102, 153, 204, 255};
  for (int i = 0; i < 32; ++i) {
    const std::uint8_t level = levels[i % 6];
    image.pixels[i] = MakePixel(0xFF, level, levels[(i / 6) % 6], levels[5 - i % 6]);
  }
  image.pixels[31] = MakePixel(0xFF, 6, 6, 6);  // the first gray between the cube's grays
  const auto back = ReadIcon(*WriteIcon8(image), 8);
  ASSERT_TRUE(back);
  // Exact equality means every colour, the off-cube gray included, must come back unrounded.
  EXPECT_EQ(back->pixels, image.pixels);
}

TEST(IconTest, WriterRefusesWhatTheDirectoryCannotDescribe) {
  EXPECT_EQ(WriteIcon8(*Image::Create(257, 16)), std::nullopt);
  EXPECT_EQ(WriteIcon8(Image{}), std::nullopt);
  Image inconsistent = *Image::Create(4, 4);
  // Width times height no longer matches the fifteen pixels that are left.
  inconsistent.pixels.pop_back();
  EXPECT_EQ(WriteIcon8(inconsistent), std::nullopt);
}

TEST(IconTest, DamagedFilesAreRefused) {
  const Bytes good = *WriteIcon8(*Image::Create(16, 16, 0xFF000000));
  // The undamaged file reads, so each refusal below comes from its damage alone.
  ASSERT_TRUE(ReadIcon(good, 16));
  for (std::size_t length = 0; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + length);
    EXPECT_EQ(ReadIcon(cut, 16), std::nullopt) << length;
  }
  const auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    Bytes damaged = good;
    std::copy(bytes.begin(), bytes.end(), damaged.begin() + offset);
    return damaged;
  };
  // Offsets: 0 is reserved, 2 the type and 4 the entry count; 14 and 18 are the entry's size and
  // offset, and 0xFFFFFFFF plus 0xFFFFFFF0 passes 32 bits. The DIB starts at 22. Its height at +8
  // should be 32 for a 16x16 image, and 0xFFFFFFE0 is -32. At +32 is colours used, set to 257.
  const std::pair<const char*, Bytes> cases[] = {
      {"reserved", with(0, {1})},
      {"cursor type", with(2, {2})},
      {"no entries", with(4, {0})},
      {"more entries than the directory holds", with(4, {2})},
      {"entry size past the end", with(14, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"entry offset past the end", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"entry size and offset overflowing", with(14, {0xFF, 0xFF, 0xFF, 0xFF,
                                                      0xF0, 0xFF, 0xFF, 0xFF})},
      {"height counting no mask", with(22 + 8, {1, 0, 0, 0})},
      {"top-down", with(22 + 8, {0xE0, 0xFF, 0xFF, 0xFF})},
      {"palette larger than 8 bits allow", with(22 + 32, {0x01, 0x01, 0, 0})},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(ReadIcon(file, 16), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace quillan::platform
