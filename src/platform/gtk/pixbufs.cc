/*
 * Copies a layer picture into a new 8-bit RGBA GdkPixbuf, one pixel at a time, with the channels
 * unpacked by the Pixel helpers.
 */
#include "platform/gtk/pixbufs.h"

namespace quillan::platform::gtk {

GdkPixbuf* PixbufOf(const Image& image) {
  // A picture whose pixel count differs from width times height gives null, so the loop below
  // never reads past its pixels.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return nullptr;
  }
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, /*has_alpha=*/TRUE, 8, image.width, image.height);
  if (pixbuf == nullptr) return nullptr;
  guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < image.height; ++y) {
    // Each row starts at the pixbuf's rowstride, which may exceed width times four bytes, so the
    // row start is recomputed and not carried on from the last row's end.
    guchar* out = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      const Pixel pixel = image.At(x, y);
      *out++ = PixelRed(pixel);
      *out++ = PixelGreen(pixel);
      *out++ = PixelBlue(pixel);
      *out++ = PixelAlpha(pixel);
    }
  }
  return pixbuf;
}

}  // namespace quillan::platform::gtk
