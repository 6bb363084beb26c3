// Binds a native EDIT window to an edit field of the layer (an edit control, or the field of
// a combo box): shows the field's text and selection, reports what the mouse selects, and
// turns every native attempt to change the text (typing through an input method, the edit
// commands of the native context menu, WM_SETTEXT or EM_REPLACESEL from another program)
// into messages for the layer's control, which does the editing itself.
#ifndef QUILLAN_PLATFORM_WIN32_EDIT_BINDING_H_
#define QUILLAN_PLATFORM_WIN32_EDIT_BINDING_H_

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/types.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/view.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

class EditBinding {
 public:
  // With `own_input`, the binding also takes the native window's keyboard and focus messages
  // to the layer (for an edit window that has no view of its own, such as a combo box's
  // field).
  EditBinding(ViewHost& host, Hwnd control, Hwnd top_level, HWND edit, bool own_input);
  ~EditBinding();
  EditBinding(const EditBinding&) = delete;
  EditBinding& operator=(const EditBinding&) = delete;

  // Shows the field's text (GBK); only the part that changed is replaced.
  void ShowText(std::string_view gbk);
  // Shows the field's selection [start, end) (byte offsets).
  void ShowSelection(std::size_t start, std::size_t end);
  // The native window's message; true when the binding handled it, with the answer.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

  const ShownText& shown() const { return shown_; }

 private:
  struct Selection {
    std::size_t anchor = 0;  // units
    std::size_t caret = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
  };

  Selection NativeSelection() const;
  void ReportNativeSelection();
  void ReportText(std::wstring_view text, bool whole);
  static LRESULT CALLBACK SubclassProc(HWND native, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR binding);

  ViewHost& host_;
  const Hwnd control_;
  const Hwnd top_level_;
  const HWND edit_;
  const bool own_input_;
  ShownText shown_;
  Selection shown_selection_;
  // Selections reported to the layer and not yet seen back (byte offsets, start <= end).
  std::deque<std::pair<std::size_t, std::size_t>> pending_;
  // Where a left press put the caret: the anchor of a selection made by dragging.
  std::optional<std::size_t> press_unit_;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_EDIT_BINDING_H_
