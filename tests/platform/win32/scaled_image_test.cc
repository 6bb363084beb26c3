// The toolbar's pictures drawn again for a monitor of another scale: each new pixel averages
// the old pixels it covers, by how much it covers each, with colours weighted by alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/win32/scaled_image.h"

namespace quillan::platform::win32 {
namespace {

constexpr Pixel kRed = MakePixel(255, 255, 0, 0);
constexpr Pixel kBlack = MakePixel(255, 0, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255, 255);
// Green, but fully transparent: its colour must not show anywhere.
constexpr Pixel kClearGreen = MakePixel(0, 0, 255, 0);

Image Row(std::vector<Pixel> pixels, int height = 1) {
  Image image;
  image.width = static_cast<int>(pixels.size()) / height;
  image.height = height;
  image.pixels = std::move(pixels);
  return image;
}

TEST(ScaledImageTest, NewPixelsAverageWhatTheyCover) {
  struct Case {
    std::string what;
    Image image;
    int width;
    int height;
    std::vector<Pixel> expected;
  };
  const std::vector<Case> cases = {
      {"the same size is the same picture", Row({kRed, kBlack, kWhite}), 3, 1,
       {kRed, kBlack, kWhite}},
      {"two by two into one: the mean", Row({kBlack, kWhite, kWhite, kWhite}, 2), 1, 1,
       {MakePixel(255, 191, 191, 191)}},
      // Two into three: the middle pixel covers half of each old one.
      {"half as large again", Row({kBlack, kWhite}), 3, 1,
       {kBlack, MakePixel(255, 128, 128, 128), kWhite}},
      {"twice as large: each pixel twice", Row({kBlack, kRed}), 4, 1, {kBlack, kBlack, kRed, kRed}},
      // Half covered by a transparent pixel: half as opaque, and still pure red.
      {"a transparent pixel's colour does not bleed", Row({kRed, kClearGreen}), 1, 1,
       {MakePixel(128, 255, 0, 0)}},
      {"nothing but transparency stays transparent", Row({kClearGreen, kClearGreen}), 3, 1,
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Image scaled = ScaledImage(c.image, c.width, c.height);
    EXPECT_EQ(scaled.width, c.width) << c.what;
    EXPECT_EQ(scaled.height, c.height) << c.what;
    EXPECT_EQ(scaled.pixels, c.expected) << c.what;
  }
}

TEST(ScaledImageTest, AToolbarPictureAtOneHundredAndFiftyPercentKeepsItsInk) {
  // A 16-pixel picture with a 4-pixel frame of one colour around a clear middle, at 24.
  constexpr Pixel kBlue = MakePixel(255, 0, 0, 200);
  Image picture = *Image::Create(16, 16, kClearGreen);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x < 4 || x >= 12 || y < 4 || y >= 12) picture.At(x, y) = kBlue;
    }
  }
  const Image scaled = ScaledImage(picture, 24, 24);
  ASSERT_EQ(scaled.pixels.size(), 24u * 24u);
  // The frame is 6 pixels wide now and the middle 12: no pixel half covered, no other colour.
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool frame = x < 6 || x >= 18 || y < 6 || y >= 18;
      EXPECT_EQ(scaled.At(x, y), frame ? kBlue : Pixel{0}) << x << "," << y;
    }
  }
}

TEST(ScaledImageTest, NoPictureOrNoSizeGivesNoPicture) {
  EXPECT_TRUE(ScaledImage(Image{}, 24, 24).pixels.empty());
  EXPECT_TRUE(ScaledImage(Row({kRed}), 0, 1).pixels.empty());
  EXPECT_TRUE(ScaledImage(Row({kRed}), 1, -3).pixels.empty());
}

}  // namespace
}  // namespace quillan::platform::win32
