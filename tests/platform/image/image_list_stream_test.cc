// Image-list streams: the writer's header and four-wide grid, read-back of what it writes,
// the older one-row strips, masks taken by colour, and damaged streams refused.
#include "platform/image/image_list_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/image/bmp.h"
#include "platform/image/dib_fixtures.h"

namespace quillan::platform {
namespace {

using image_fixtures::Bytes;
using image_fixtures::PutLe;

// Raw random 32-bit values, so alpha is random as well.
Image RandomImage(int width, int height, std::mt19937* random) {
  Image image = *Image::Create(width, height);
  for (Pixel& pixel : image.pixels) pixel = static_cast<Pixel>((*random)());
  return image;
}

// Images that exercise every transparency case: alpha of every kind, alpha 0 everywhere
// (with colours that must survive), fully opaque, and the threshold of the mask.
ImageListData SampleList(int count, int cx, int cy) {
  std::mt19937 random(5);
  ImageListData list;
  list.cx = cx;
  list.cy = cy;
  list.grow = 8;
  list.background_color = 0x00C8D0D4;
  list.overlays = {1, -1, 3, -1};
  for (int i = 0; i < count; ++i) {
    Image image = RandomImage(cx, cy, &random);
    // Images cycle through three kinds: random alpha, alpha 0 everywhere, and opaque except for
    // 127 and 128 in the first two pixels. That third kind needs two pixels; the only 1x1 list
    // holds a single image, so it never reaches this branch.
    if (i % 3 == 1) {
      for (Pixel& pixel : image.pixels) pixel = WithAlpha(pixel, 0);
    } else if (i % 3 == 2) {
      for (Pixel& pixel : image.pixels) pixel = WithAlpha(pixel, 0xFF);
      image.pixels[0] = WithAlpha(image.pixels[0], 127);
      image.pixels[1] = WithAlpha(image.pixels[1], 128);
    }
    list.images.push_back(std::move(image));
  }
  return list;
}

// A stream header written field by field.
Bytes Header(int current, int max, int cx, int cy, std::uint16_t flags,
             std::uint16_t magic = kImageListMagic, std::uint16_t version = 0x0101) {
  // Seven 16-bit fields (magic, version, count, maximum, grow fixed at 4, cx, cy), a 4-byte
  // background, 16-bit flags and four overlays of 0xFFFF make 28 bytes. Negative values cast to
  // 16-bit two's complement, so -1 is written as 0xFFFF.
  Bytes out;
  PutLe(&out, magic, 2);
  PutLe(&out, version, 2);
  PutLe(&out, static_cast<std::uint16_t>(current), 2);
  PutLe(&out, static_cast<std::uint16_t>(max), 2);
  PutLe(&out, 4, 2);
  PutLe(&out, static_cast<std::uint16_t>(cx), 2);
  PutLe(&out, static_cast<std::uint16_t>(cy), 2);
  PutLe(&out, kClrNone, 4);
  PutLe(&out, flags, 2);
  for (int i = 0; i < 4; ++i) PutLe(&out, 0xFFFF, 2);
  return out;
}

Bytes Bmp24(const Image& image) { return BmpFileFromDib(EncodeDib(image, 24)); }
Bytes Bmp32(const Image& image) { return BmpFileFromDib(EncodeDib(image, 32)); }

// A 1-bit mask bitmap; `white_first` puts white at palette index 0, as some writers do.
Bytes MaskBmp(int width, int height, const std::vector<bool>& transparent, bool white_first) {
  const Pixel black = 0xFF000000, white = 0xFFFFFFFF;
  // Transparent pixels always take the white entry: index 0 with white first, otherwise index 1.
  IndexedImage mask{width, height, 1, {white_first ? white : black, white_first ? black : white},
                    {}};
  for (bool t : transparent) mask.indexes.push_back(t == white_first ? 0 : 1);
  return BmpFileFromDib(EncodeIndexedDib(mask));
}

TEST(ImageListStreamTest, WrittenStreamsReadBack) {
  // The shapes are an empty list, a single pixel, 7 images that leave the grid's second row one
  // short, and 104 toolbar-sized images.
  for (const auto& [count, cx, cy] : {std::tuple{0, 16, 16}, std::tuple{1, 1, 1},
                                      std::tuple{7, 3, 5}, std::tuple{104, 16, 16}}) {
    SCOPED_TRACE(::testing::Message() << count << " images of " << cx << "x" << cy);
    const ImageListData list = SampleList(count, cx, cy);
    const auto stream = WriteImageListStream(list);
    ASSERT_TRUE(stream);
    Bytes followed = *stream;
    // Trailing bytes show that the reader stops at the stream's end and counts only its own bytes
    // as consumed.
    followed.insert(followed.end(), {'n', 'e', 'x', 't'});
    std::size_t consumed = 0;
    const auto back = ReadImageListStream(followed, &consumed);
    ASSERT_TRUE(back);
    EXPECT_EQ(consumed, stream->size());
    // Whole-list equality means the alpha-0 images' colours and the 127/128 pixels must survive
    // too.
    EXPECT_EQ(*back, list);
  }
}

TEST(ImageListStreamTest, ToolbarStreamLayout) {
  ImageListData list = SampleList(104, 16, 16);
  list.grow = 4;
  list.background_color = kClrNone;
  list.overlays = {-1, -1, -1, -1};
  list.flags = kIlcColor24;  // the writer always writes 32 bits with a mask
  const auto stream = WriteImageListStream(list);
  ASSERT_TRUE(stream);
  // 'IL', version 0x0101, count and maximum 104, grow 4, 16x16, background 0xFFFFFFFF, flags
  // 0x0021 and four overlays of -1.
  EXPECT_EQ(Bytes(stream->begin(), stream->begin() + 28),
            (Bytes{'I', 'L', 0x01, 0x01, 104, 0, 104, 0, 4, 0, 16, 0, 16, 0,
                   0xFF, 0xFF, 0xFF, 0xFF, 0x21, 0x00,
                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  // The images sit in a grid four wide: 64 by 416 pixels, image i at column i % 4, row i / 4.
  const std::span<const std::uint8_t> bytes(*stream);
  // The colour bitmap is a BMP file just after the 28-byte header. 104 images four wide make 26
  // rows of 16 pixels.
  const auto colors = ParseBmpFileLayout(bytes.subspan(28));
  ASSERT_TRUE(colors);
  EXPECT_EQ(colors->width, 64);
  EXPECT_EQ(colors->rows, 416);
  EXPECT_EQ(colors->header.bit_count, 32);
  // kAsStored keeps alpha as written, so each cell must match its image, alpha included.
  const Image grid = DecodeDibPixels(bytes.subspan(28), *colors, DibAlpha::kAsStored);
  // These are the first and last images, the end of the first grid row and the start of the
  // second, and 57, at column 1, row 14: x 16..31, y 224..239.
  for (int i : {0, 3, 4, 57, 103}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(grid.At((i % 4) * 16 + x, (i / 4) * 16 + y), list.images[i].At(x, y)) << i;
      }
    }
  }
  // The 1-bit mask starts where the colour bitmap ends.
  const auto mask = ParseBmpFileLayout(bytes.subspan(28 + colors->end()));
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->width, 64);
  EXPECT_EQ(mask->rows, 416);
  EXPECT_EQ(mask->header.bit_count, 1);
  // Nothing follows the mask.
  EXPECT_EQ(28 + colors->end() + mask->end(), stream->size());
}

TEST(ImageListStreamTest, OneRowStripWithMaskTakenByColour) {
  // Three 2x2 images side by side in 24 bits; the mask's palette has white first.
  Image strip = *Image::Create(6, 2);
  for (int x = 0; x < 6; ++x) {
    // Red grows by 10 per column, so image 1, at x 2 and 3, has red 20 and 30.
    strip.At(x, 0) = MakePixel(0xFF, 10 * x, 1, 2);
    strip.At(x, 1) = MakePixel(0xFF, 10 * x, 3, 4);
  }
  std::vector<bool> transparent(12, false);
  // Indexes run row-major over the 6-wide strip: 2 is x 2, y 0, and 6 + 5 is x 5, y 1.
  transparent[2] = true;       // image 1, top left
  transparent[6 + 5] = true;   // image 2, bottom right
  // Both palette orders must give the same images, so a mask pixel counts as transparent by being
  // white, not by its index.
  for (bool white_first : {false, true}) {
    SCOPED_TRACE(white_first);
    const Bytes stream = image_fixtures::Concat(
        {Header(3, 3, 2, 2, kIlcMask | kIlcColor24), Bmp24(strip),
         MaskBmp(6, 2, transparent, white_first)});
    std::size_t consumed = 0;
    const auto list = ReadImageListStream(stream, &consumed);
    ASSERT_TRUE(list);
    EXPECT_EQ(consumed, stream.size());
    ASSERT_EQ(list->images.size(), 3u);
    // The masked top-left keeps its RGB with alpha 0; the other three pixels are opaque.
    EXPECT_EQ(list->images[1].pixels,
              (std::vector<Pixel>{MakePixel(0, 20, 1, 2), MakePixel(0xFF, 30, 1, 2),
                                  MakePixel(0xFF, 20, 3, 4), MakePixel(0xFF, 30, 3, 4)}));
    EXPECT_EQ(PixelAlpha(list->images[2].At(1, 1)), 0);
    EXPECT_EQ(PixelAlpha(list->images[0].At(1, 1)), 0xFF);
  }
}

TEST(ImageListStreamTest, WithoutAMaskImagesAreOpaqueUnlessTheyHaveAlpha) {
  // Four 2x2 cells side by side, of which the header lists three.
  Image grid = *Image::Create(8, 2, 0x00123456);  // alpha 0 everywhere: no alpha channel
  grid.At(4, 0) = 0x40ABCDEF;                      // image 2 has alpha
  const Bytes stream = image_fixtures::Concat({Header(3, 3, 2, 2, kIlcColor32), Bmp32(grid)});
  std::size_t consumed = 0;
  const auto list = ReadImageListStream(stream, &consumed);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->flags, kIlcColor32);
  // Image 0 comes back opaque while image 2's other pixels keep alpha 0. Stored alpha or opaque is
  // therefore decided per image, not for the whole bitmap.
  EXPECT_EQ(list->images[0].pixels, std::vector<Pixel>(4, 0xFF123456));
  EXPECT_EQ(list->images[2].At(0, 0), 0x40ABCDEFu);
  EXPECT_EQ(list->images[2].At(1, 0), 0x00123456u);
}

TEST(ImageListStreamTest, DamagedStreamsAreRefused) {
  const Image grid = *Image::Create(8, 4, 0xFF000000);  // a 4x2 grid of 2x2 cells
  const std::vector<bool> clear(32, false);
  const Bytes colors = Bmp24(grid);
  const Bytes mask = MaskBmp(8, 4, clear, false);
  const Bytes small_mask = MaskBmp(8, 2, std::vector<bool>(16, false), false);
  const Bytes narrow = Bmp24(*Image::Create(1, 4));
  using image_fixtures::Concat;
  const std::uint16_t masked = kIlcMask | kIlcColor24;
  // Eight 2x2 images fill the 4x2 grid exactly and read, so each case below departs from a valid
  // stream only where it is named.
  ASSERT_TRUE(ReadImageListStream(Concat({Header(8, 8, 2, 2, masked), colors, mask}), nullptr));

  // Nine images need a ninth cell, and -1 and -2 are written as 0xFFFF and 0xFFFE. Width 4097 is
  // one past 4096. narrow is narrower than one 2-pixel image, and small_mask holds only four cells
  // for eight images.
  const std::pair<const char*, Bytes> cases[] = {
      {"magic", Concat({Header(1, 1, 2, 2, masked, 0x4C4A), colors, mask})},
      {"version", Concat({Header(1, 1, 2, 2, masked, kImageListMagic, 0x0600), colors, mask})},
      {"more images than the grid holds", Concat({Header(9, 9, 2, 2, masked), colors, mask})},
      {"negative count", Concat({Header(-1, 1, 2, 2, masked), colors, mask})},
      {"negative maximum", Concat({Header(1, -1, 2, 2, masked), colors, mask})},
      {"zero width", Concat({Header(1, 1, 0, 2, masked), colors, mask})},
      {"zero height", Concat({Header(1, 1, 2, 0, masked), colors, mask})},
      {"negative width", Concat({Header(1, 1, -2, 2, masked), colors, mask})},
      {"too wide", Concat({Header(0, 0, 4097, 2, masked), colors, mask})},
      {"bitmap narrower than an image", Concat({Header(1, 1, 2, 2, kIlcColor24), narrow})},
      {"mask grid too small", Concat({Header(8, 8, 2, 2, masked), colors, small_mask})},
      {"mask missing", Concat({Header(1, 1, 2, 2, masked), colors})},
      {"mask not a bitmap", Concat({Header(1, 1, 2, 2, masked), colors, Bytes(64, 0)})},
  };
  for (const auto& [name, stream] : cases) {
    EXPECT_EQ(ReadImageListStream(stream, nullptr), std::nullopt) << name;
  }
}

TEST(ImageListStreamTest, EveryTruncationIsRefused) {
  // Five 3x2 images keep the stream small enough to try every prefix.
  const auto stream = WriteImageListStream(SampleList(5, 3, 2));
  ASSERT_TRUE(stream);
  for (std::size_t length = 0; length < stream->size(); ++length) {
    const Bytes cut(stream->begin(), stream->begin() + length);
    std::size_t consumed = 12345;
    EXPECT_EQ(ReadImageListStream(cut, &consumed), std::nullopt) << length;
    EXPECT_EQ(consumed, 12345u) << "untouched on failure";
  }
}

TEST(ImageListStreamTest, WriterRefusesListsItCannotStore) {
  ImageListData list = SampleList(2, 4, 4);
  list.images[1] = *Image::Create(4, 5);
  EXPECT_EQ(WriteImageListStream(list), std::nullopt) << "an image of another size";
  // 1025 images four wide make 257 rows of 16, which is 4112 pixels; 1024 images make 256 rows,
  // exactly 4096.
  EXPECT_EQ(WriteImageListStream(SampleList(1025, 16, 16)), std::nullopt) << "grid too tall";
  EXPECT_TRUE(WriteImageListStream(SampleList(1024, 16, 16))) << "grid exactly 4096 tall";
  // A single image 1025 wide makes the four-wide grid 4100 pixels.
  EXPECT_EQ(WriteImageListStream(SampleList(1, 1025, 1)), std::nullopt) << "grid too wide";
  list = SampleList(1, 2, 2);
  list.grow = 40000;
  EXPECT_EQ(WriteImageListStream(list), std::nullopt) << "grow beyond 16 bits";
  list = SampleList(1, 2, 2);
  // The writer refuses a zero cx, as the reader does.
  list.cx = 0;
  EXPECT_EQ(WriteImageListStream(list), std::nullopt);
}

}  // namespace
}  // namespace quillan::platform
