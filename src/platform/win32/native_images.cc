#include "platform/win32/native_images.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/dpi.h"
#include "platform/win32/scaled_image.h"

namespace quillan::platform::win32 {

HBITMAP BitmapOf(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down, as the layer's rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  // 0xAARRGGBB in memory is B, G, R, A: the byte order of a 32-bit DIB.
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(Pixel));
  ::GdiFlush();
  return bitmap;
}

HICON NativeIcon(HIcon icon) {
  Image image;
  if (!GetIconImage(icon, &image)) return nullptr;
  HBITMAP color = BitmapOf(image);
  if (color == nullptr) return nullptr;
  // The alpha channel says what shows; the mask is all "opaque" for that.
  const int stride = ((image.width + 15) / 16) * 2;
  std::vector<BYTE> mask_bits(static_cast<std::size_t>(stride) * image.height, 0);
  HBITMAP mask = ::CreateBitmap(image.width, image.height, 1, 1, mask_bits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON native = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return native;
}

HIMAGELIST NativeImageList(HImageList list, int dpi) {
  const int count = ImageListGetImageCount(list);
  const Size size = ImageListGetIconSize(list);
  if (count <= 0 || size.width <= 0 || size.height <= 0) return nullptr;
  const int width = std::clamp(ScaleToDpi(size.width, dpi), 1, kMaxImageSide);
  const int height = std::clamp(ScaleToDpi(size.height, dpi), 1, kMaxImageSide);
  HIMAGELIST native = ::ImageList_Create(width, height, ILC_COLOR32, count, 0);
  if (native == nullptr) return nullptr;
  for (int index = 0; index < count; ++index) {
    Image image;
    HBITMAP bitmap = nullptr;
    if (ImageListGetImage(list, index, &image)) bitmap = BitmapOf(ScaledImage(image, width, height));
    if (bitmap == nullptr) {
      // An unreadable picture keeps its place, so that the indexes stay right.
      Image blank = Image::Create(width, height).value_or(Image{});
      bitmap = BitmapOf(blank);
    }
    ::ImageList_Add(native, bitmap, nullptr);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
  }
  return native;
}

}  // namespace quillan::platform::win32
