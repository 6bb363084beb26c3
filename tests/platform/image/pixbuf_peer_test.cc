// An independent check: gdk-pixbuf's own BMP and ICO loaders read this layer's writers'
// output and the hand-made fixtures, and must see the same pixels as this layer's decoders.
// gdk-pixbuf is a test oracle here only; the program never links it.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/image/bmp.h"
#include "platform/image/dib_fixtures.h"
#include "platform/image/icon.h"

namespace quillan::platform {
namespace {

using image_fixtures::Bytes;

bool PixbufKnows(const std::string& format) {
  GSList* formats = gdk_pixbuf_get_formats();
  bool known = false;
  for (GSList* item = formats; item; item = item->next) {
    gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(item->data));
    known |= format == name;
    g_free(name);
  }
  g_slist_free(formats);
  return known;
}

// The picture as gdk-pixbuf's loader for `format` sees it, or nothing when it refuses.
std::optional<Image> PixbufDecode(const std::string& format, const Bytes& bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(format.c_str(), nullptr);
  if (!loader) return std::nullopt;
  std::optional<Image> image;
  const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) {
    image = Image::Create(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; image && y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const guchar* p = pixels + static_cast<std::size_t>(y) * stride + x * channels;
        image->At(x, y) = MakePixel(alpha ? p[3] : 0xFF, p[0], p[1], p[2]);
      }
    }
  }
  g_object_unref(loader);
  return image;
}

class PixbufPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PixbufKnows("bmp") || !PixbufKnows("ico")) {
      GTEST_SKIP() << "gdk-pixbuf has no BMP or ICO loader here";
    }
  }
};

Image RandomImage(int width, int height, std::mt19937* random) {
  Image image = *Image::Create(width, height);
  for (Pixel& pixel : image.pixels) pixel = static_cast<Pixel>((*random)());
  return image;
}

TEST_F(PixbufPeerTest, ReadsTheBmpWritersOutputAsThisLayerDoes) {
  std::mt19937 random(21);
  for (int width : {1, 5, 16, 33}) {
    SCOPED_TRACE(width);
    const Image image = RandomImage(width, 7, &random);
    const Bytes file24 = BmpFileFromDib(EncodeDib(image, 24));
    EXPECT_EQ(PixbufDecode("bmp", file24), DecodeBmpFile(file24));

    for (int depth : {1, 4, 8}) {
      SCOPED_TRACE(depth);
      IndexedImage indexed{width, 7, depth, {}, {}};
      for (int i = 0; i < (1 << depth); ++i) {
        indexed.palette.push_back(WithAlpha(static_cast<Pixel>(random()), 0xFF));
      }
      for (int i = 0; i < width * 7; ++i) {
        indexed.indexes.push_back(static_cast<std::uint8_t>(random() % (1 << depth)));
      }
      const Bytes file = BmpFileFromDib(EncodeIndexedDib(indexed));
      EXPECT_EQ(PixbufDecode("bmp", file), DecodeBmpFile(file));
    }
  }
}

TEST_F(PixbufPeerTest, ReadsTheHandMadeBitmapsAsThisLayerDoes) {
  for (const auto& fixture : image_fixtures::DepthFixtures()) {
    // Without alpha in the picture: how a 32-bit BMP's fourth byte is meant is a matter of
    // convention, on which the two readers need not agree.
    if (fixture.dib[14] == 32) continue;
    SCOPED_TRACE(fixture.name);
    const auto layout = ParseDibLayout(fixture.dib, 0);
    ASSERT_TRUE(layout);
    Bytes file = image_fixtures::BmpFileHeader(
        static_cast<std::uint32_t>(14 + fixture.dib.size()),
        static_cast<std::uint32_t>(14 + layout->bits_offset));
    file.insert(file.end(), fixture.dib.begin(), fixture.dib.end());
    EXPECT_EQ(PixbufDecode("bmp", file), DecodeBmpFile(file));
  }
}

TEST_F(PixbufPeerTest, ReadsTheWindowIconAsThisLayerDoes) {
  std::mt19937 random(34);
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const auto icon = WriteIcon8(RandomImage(size, size, &random));
    ASSERT_TRUE(icon);
    const auto ours = ReadIcon(*icon, size);
    ASSERT_TRUE(ours);
    EXPECT_EQ(PixbufDecode("ico", *icon), ours);
  }
}

TEST_F(PixbufPeerTest, ReadsHandMadeIconsAsThisLayerDoes) {
  const auto ring = [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7; };
  const auto diagonal = [](int x, int y) { return x == y; };
  // Not compared: a 32-bit image whose alpha is 0 everywhere, which gdk-pixbuf shows fully
  // transparent, while this layer (as Windows does) takes such an image's transparency from
  // its mask; and 1-bit palettes other than black and white, which gdk-pixbuf ignores.
  const std::pair<const char*, Bytes> cases[] = {
      {"32 bits with alpha", image_fixtures::EntryDib(8, 8, 32, 0x80336699, ring)},
      {"24 bits", image_fixtures::EntryDib(8, 8, 24, 0x00336699, diagonal)},
      {"4 bits", image_fixtures::EntryDib(8, 8, 4, 0xFF336699, ring)},
      {"1 bit", image_fixtures::EntryDib(8, 8, 1, 0xFF000000, diagonal)},
  };
  for (const auto& [name, entry] : cases) {
    SCOPED_TRACE(name);
    const Bytes file = image_fixtures::IconFile({entry}, /*describe=*/true);
    const auto ours = ReadIcon(file, 8);
    ASSERT_TRUE(ours);
    EXPECT_EQ(PixbufDecode("ico", file), ours);
  }
}

}  // namespace
}  // namespace quillan::platform
