/*
 * Keeps created fonts in a process-wide table keyed by handles that count up from 0x100, above the
 * stock font's handle. GetFontInfo answers the stock font from a fixed description and every other
 * font from the table. A cursor handle is its predefined id cast to the handle type. Screen
 * queries, the pointer position and the beep all go to the driver, and MulDiv does rounded scaling
 * in 64 bits.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/driver.h"
#include "platform/window_class.h"

namespace quillan::platform {
namespace {

constexpr std::uint32_t kDefaultGuiFontHandle = 1;

struct FontTable {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, LogFont> fonts;
  // The counter only grows and DeleteFont never gives a number back, so a handle is not handed out
  // twice.
  std::uint32_t next = 0x100;
};

FontTable& Fonts() {
  // The table is allocated once and never freed, so it stays usable during static destruction.
  static FontTable* const table = new FontTable;
  return *table;
}

LogFont DefaultGuiFontInfo() {
  LogFont font;
  font.height = -12;  // 9 points at 96 pixels per inch
  font.weight = kFwNormal;
  font.char_set = kGb2312CharSet;
  // "宋体"
  constexpr char kFace[] = "\xCB\xCE\xCC\xE5";
  // Copies the face bytes without the literal's own terminator; face_name starts zeroed, so a
  // terminator follows them.
  for (std::size_t i = 0; i + 1 < sizeof(kFace); ++i) font.face_name[i] = kFace[i];
  return font;
}

constexpr int kPredefinedCursors[] = {
    kIdcArrow,  kIdcIBeam,  kIdcWait,    kIdcCross, kIdcUpArrow, kIdcSizeNwse,    kIdcSizeNesw,
    kIdcSizeWe, kIdcSizeNs, kIdcSizeAll, kIdcNo,    kIdcHand,    kIdcAppStarting, kIdcHelp,
};

}  // namespace

std::string LogFont::FaceName() const {
  return std::string(face_name.begin(), std::find(face_name.begin(), face_name.end(), '\0'));
}

void LogFont::SetFaceName(std::string_view name) {
  face_name.fill('\0');
  // find returns npos when there is no zero byte, so min yields 31, and a name with an embedded
  // zero is cut at that zero. Example: a 40-byte name keeps bytes 0 to 30, and face_name[31] stays
  // zero.
  name = name.substr(0, std::min(name.find('\0'), face_name.size() - 1));
  std::copy(name.begin(), name.end(), face_name.begin());
}

HFont DefaultGuiFont() { return static_cast<HFont>(kDefaultGuiFontHandle); }

HFont CreateFontIndirect(const LogFont& font) {
  FontTable& table = Fonts();
  std::lock_guard lock(table.mutex);
  LogFont stored = font;
  // Forces a terminator into the last byte, so a caller's name that fills all 32 bytes loses its
  // last byte in the stored copy.
  stored.face_name.back() = '\0';
  std::uint32_t handle = table.next++;
  table.fonts.emplace(handle, stored);
  return static_cast<HFont>(handle);
}

bool GetFontInfo(HFont font, LogFont* font_info) {
  // The stock handle is never in the table, so it is answered first here, and DeleteFont on it
  // returns false.
  if (IsDefaultGuiFont(font)) {
    *font_info = DefaultGuiFontInfo();
    return true;
  }
  FontTable& table = Fonts();
  std::lock_guard lock(table.mutex);
  auto it = table.fonts.find(static_cast<std::uint32_t>(font));
  if (it == table.fonts.end()) return false;
  *font_info = it->second;
  return true;
}

bool IsDefaultGuiFont(HFont font) {
  return static_cast<std::uint32_t>(font) == kDefaultGuiFontHandle;
}

bool DeleteFont(HFont font) {
  FontTable& table = Fonts();
  std::lock_guard lock(table.mutex);
  return table.fonts.erase(static_cast<std::uint32_t>(font)) == 1;
}

HCursor LoadCursor(int predefined_id) {
  for (int id : kPredefinedCursors) {
    // The id itself becomes the handle, which is how CursorId gets it back; any id not in the list
    // gives kNullCursor.
    if (id == predefined_id) return static_cast<HCursor>(id);
  }
  return kNullCursor;
}

bool GetCursorPos(Point* point) {
  *point = GetDriver()->CursorPos();
  return true;
}

bool SetCursorPos(int x, int y) {
  GetDriver()->SetCursorPos(Point{x, y});
  return true;
}

int GetScreenDeviceCaps(int index) {
  switch (index) {
    case kLogPixelsX:
    case kLogPixelsY:
      // Both axes report the driver's single resolution, and any other index gives 0.
      return GetDriver()->PixelsPerInch();
    default:
      return 0;
  }
}

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return -1;
  // The product of two int32 values always fits in int64, so nothing overflows before the
  // division.
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t half = std::llabs(denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  // Rounds the magnitude and then puts the sign back, which gives half away from zero. Example:
  // MulDiv(-5, 1, 2) has product -5 and half 1, so the magnitude is (5+1)/2 = 3 and the result is
  // -3.
  std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  std::int64_t result = negative ? -magnitude : magnitude;
  // A result outside int32 returns -1 just as a zero denominator does; for example,
  // MulDiv(INT32_MAX, 2, 1).
  if (result > std::numeric_limits<std::int32_t>::max() ||
      result < std::numeric_limits<std::int32_t>::min()) {
    return -1;
  }
  return static_cast<std::int32_t>(result);
}

void MessageBeep() { GetDriver()->Beep(); }

}  // namespace quillan::platform
