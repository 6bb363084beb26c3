// GBK texts of the window layer as native Windows controls show them (UTF-16), with the maps
// between the layer's byte offsets and the controls' UTF-16 offsets. Code page 936 holds only
// characters of the Basic Multilingual Plane, so each GBK character is one UTF-16 unit.
#ifndef QUILLAN_PLATFORM_WIN32_GBK_TEXT_H_
#define QUILLAN_PLATFORM_WIN32_GBK_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::platform::win32 {

// GBK bytes of a UTF-16 text, or nothing when a unit has no GBK form (a character outside
// GBK, a surrogate, a private-use character, which GBK's user-defined areas would hold): a text
// is taken whole or not at all. The same conversion as the rest of the program's.
std::optional<std::string> Utf16ToGbk(std::wstring_view text);

// UTF-16 of a GBK text; a byte that starts no GBK character (a code of the user-defined areas
// among them) shows as one U+FFFD.
std::wstring GbkToUtf16(std::string_view gbk);

class ShownText {
 public:
  explicit ShownText(std::string_view gbk = {});
  // The text may be a password: its copies are wiped before their memory goes.
  ~ShownText();
  ShownText(ShownText&& other) noexcept = default;
  ShownText& operator=(ShownText&& other) noexcept;
  ShownText(const ShownText&) = delete;
  ShownText& operator=(const ShownText&) = delete;

  const std::string& gbk() const { return gbk_; }
  const std::wstring& utf16() const { return utf16_; }

  // The unit that holds a byte offset (an offset inside a double-byte character counts as
  // that character); past the end gives the end.
  std::size_t UnitOffsetOf(std::size_t byte_offset) const;
  // Where a unit starts in the GBK text, clamped to the end.
  std::size_t ByteOffsetOf(std::size_t unit_offset) const;

 private:
  void Wipe();

  std::string gbk_;
  std::wstring utf16_;
  // The byte offset at which each unit starts, and the text's length last.
  std::vector<std::size_t> unit_starts_;
};

// The part of a text that differs from another: replacing `removed` units at `start` of
// `before` with `inserted` gives `after`. Native boxes are updated by that part only, so that
// their scroll position stays where the text did not change.
struct ChangedSpan {
  std::size_t start = 0;
  std::size_t removed = 0;
  std::wstring inserted;
  friend bool operator==(const ChangedSpan&, const ChangedSpan&) = default;
};
ChangedSpan ChangedSpanOf(std::wstring_view before, std::wstring_view after);

// Overwrites a text's characters with zeros (a password's copy, before it goes).
void WipeText(std::wstring& text);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_GBK_TEXT_H_
