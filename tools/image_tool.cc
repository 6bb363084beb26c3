// Build-time converter from PNG pictures to the program's image data: the window icon (an
// 8-bit icon file) and the toolbar's image list block. Pictures are loaded and scaled with
// gdk-pixbuf; the output is written by the same code that the program reads it with.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/icon.h"
#include "platform/image/image.h"
#include "platform/image/image_list_stream.h"

namespace {

using quillan::platform::Image;
using quillan::platform::ImageListData;
using quillan::platform::MakePixel;

// Printed by main: to stdout with exit status 0 for --help or -h, and to stderr with status 1 when
// no arguments are given.
constexpr char kUsage[] =
    "usage: image_tool icon SIZE INPUT.png OUTPUT.ico\n"
    "       image_tool imagelist SIZE COUNT OUTPUT [INDEX=FILE.png]...\n"
    "\n"
    "icon       scales INPUT to SIZE x SIZE (1 to 256) and writes a single-image icon of\n"
    "           8 bits per pixel (256-colour palette, AND mask where alpha < 128).\n"
    "imagelist  writes an image list of COUNT images of SIZE x SIZE (32 bits per pixel with\n"
    "           a mask, background colour CLR_NONE) in the toolbar's block form: \"MITL\",\n"
    "           four zero bytes, the image-list stream. Each INDEX=FILE puts that picture\n"
    "           (scaled if needed) at INDEX (0 to COUNT-1); every other image is fully\n"
    "           transparent.\n"
    "\n"
    "Pictures are read with gdk-pixbuf (PNG or any other format it knows). Exit status 0\n"
    "when the output was written, 1 on any error (nothing is written then).\n";

// Always returns 1, so each handler can report and exit in one statement, as in return Fail(...).
int Fail(const std::string& message) {
  std::fprintf(stderr, "image_tool: %s\n", message.c_str());
  return 1;
}

// Accepts only a whole decimal int: from_chars rejects an empty string, a leading '+' or
// whitespace, and values out of int range, and the end check rejects trailing text such as "16px".
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The picture in `path` at size x size, or a message saying why not.
std::optional<Image> LoadPicture(const std::string& path, int size, std::string* message) {
  GError* error = nullptr;
  GdkPixbuf* loaded = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (!loaded) {
    *message = "cannot read " + path + ": " + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return std::nullopt;
  }
  GdkPixbuf* pixbuf = loaded;
  // Pictures already at size x size are used as loaded; any other size is resampled to a square,
  // so a 48x32 picture is stretched to 32x32 rather than cropped.
  if (gdk_pixbuf_get_width(loaded) != size || gdk_pixbuf_get_height(loaded) != size) {
    pixbuf = gdk_pixbuf_scale_simple(loaded, size, size, GDK_INTERP_HYPER);
    // The loaded pixbuf is released here, whether or not scaling succeeds, so only `pixbuf` is
    // left to release.
    g_object_unref(loaded);
    if (!pixbuf) {
      *message = "cannot scale " + path;
      return std::nullopt;
    }
  }
  std::optional<Image> image;
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
    *message = path + ": not an 8-bit RGB picture";
  } else {
    image = Image::Create(size, size);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool has_alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // Rows can be padded past width * channels, so each row is found through the rowstride, not
    // the width.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const guchar* p = pixels + static_cast<std::size_t>(y) * stride + x * channels;
        // The pixel is built with alpha first, then the three colour samples in the pixbuf's byte
        // order; pictures without an alpha channel become fully opaque.
        image->At(x, y) = MakePixel(has_alpha ? p[3] : 0xFF, p[0], p[1], p[2]);
      }
    }
  }
  // Reached on both the success and the wrong-format paths, so the pixbuf is released exactly once
  // either way.
  g_object_unref(pixbuf);
  return image;
}

// Written beside the output and renamed over it, so that a failed build step never leaves a
// half-written file that a later step would take as current.
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temporary = path + ".tmp";
  {
    // The stream is scoped so that it is closed before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// args excludes the command word, so it holds SIZE, INPUT and OUTPUT.
int MakeIcon(const std::vector<std::string>& args) {
  if (args.size() != 3) return Fail("icon takes SIZE INPUT OUTPUT (see --help)");
  const auto size = ParseInt(args[0]);
  if (!size || *size < 1 || *size > 256) return Fail("icon SIZE must be 1 to 256: " + args[0]);
  std::string message;
  const auto picture = LoadPicture(args[1], *size, &message);
  if (!picture) return Fail(message);
  const auto icon = quillan::platform::WriteIcon8(*picture);
  if (!icon) return Fail("cannot make an icon of " + args[1]);
  if (!WriteFile(args[2], *icon)) return Fail("cannot write " + args[2]);
  return 0;
}

int MakeImageList(const std::vector<std::string>& args) {
  if (args.size() < 3) {
    return Fail("imagelist takes SIZE COUNT OUTPUT [INDEX=FILE]... (see --help)");
  }
  const auto size = ParseInt(args[0]);
  // The same limit as the bitmap check below; a SIZE above it could never fit a single row.
  if (!size || *size < 1 || *size > quillan::platform::kMaxImageSide) {
    return Fail("imagelist SIZE must be 1 to " +
                std::to_string(quillan::platform::kMaxImageSide) + ": " + args[0]);
  }
  const auto count = ParseInt(args[1]);
  if (!count || *count < 0) return Fail("imagelist COUNT must be a number from 0: " + args[1]);
  // Checked before any picture is allocated: the stream keeps all images in one bitmap,
  // four images wide.
  const long long rows = (*count + 3LL) / 4;
  if (4LL * *size > quillan::platform::kMaxImageSide ||
      rows * *size > quillan::platform::kMaxImageSide) {
    return Fail("an image list of " + args[1] + " images of " + args[0] + "x" + args[0] +
                " does not fit one bitmap of at most " +
                std::to_string(quillan::platform::kMaxImageSide) + " pixels a side");
  }

  std::map<int, std::string> files;
  for (std::size_t i = 3; i < args.size(); ++i) {
    // With no '=', substr(0, npos) yields the whole argument, which may parse as a number, so the
    // npos test in the condition below is what rejects a bare "5". An argument of "=x" gives an
    // empty index, and "5=" gives an empty file name.
    const std::size_t equals = args[i].find('=');
    const auto index = ParseInt(std::string_view(args[i]).substr(0, equals));
    if (equals == std::string::npos || !index || equals + 1 == args[i].size()) {
      return Fail("expected INDEX=FILE, got: " + args[i]);
    }
    if (*index < 0 || *index >= *count) {
      return Fail("index " + std::to_string(*index) + " out of range 0 to " +
                  std::to_string(*count - 1) + ": " + args[i]);
    }
    // Because the map is keyed by index, repeated indexes are caught here, and pictures are later
    // loaded in ascending index order.
    if (!files.emplace(*index, args[i].substr(equals + 1)).second) {
      return Fail("index " + std::to_string(*index) + " given twice");
    }
  }

  ImageListData list;
  list.cx = *size;
  list.cy = *size;
  list.background_color = quillan::platform::kClrNone;
  // One transparent image is copied into every slot, and the slots named on the command line are
  // then overwritten.
  list.images.assign(*count, *Image::Create(*size, *size));  // fully transparent
  for (const auto& [index, path] : files) {
    std::string message;
    auto picture = LoadPicture(path, *size, &message);
    // The first picture that fails stops the command before anything is written, so the output is
    // never left partly filled.
    if (!picture) return Fail(message);
    list.images[index] = std::move(*picture);
  }
  const auto stream = quillan::platform::WriteImageListStream(list);
  if (!stream) return Fail("cannot make the image list");
  // The header is followed directly by the stream bytes, with no length field between them.
  std::vector<std::uint8_t> block = {'M', 'I', 'T', 'L', 0, 0, 0, 0};
  block.insert(block.end(), stream->begin(), stream->end());
  if (!WriteFile(args[2], block)) return Fail("cannot write " + args[2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string command = args[0];
  // The command word is dropped so that each handler sees its own arguments starting at SIZE.
  args.erase(args.begin());
  if (command == "icon") return MakeIcon(args);
  if (command == "imagelist") return MakeImageList(args);
  return Fail("unknown command " + command + " (see --help)");
}
