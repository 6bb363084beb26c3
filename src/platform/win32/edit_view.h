// The view of an EDIT control: a native EDIT window, single-line or multi-line, password and
// read-only as the control's styles say; its text and selection are the control's.
#ifndef QUILLAN_PLATFORM_WIN32_EDIT_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_EDIT_VIEW_H_

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/win32/edit_binding.h"
#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class EditView final : public View {
 public:
  EditView(ViewHost& host, Hwnd hwnd, HWND parent);
  ~EditView() override;

  bool NeedsRebuild() const override;
  // Where the caret of a multi-line box lands when moved by `lines` lines as the native box
  // lays the text out; nothing for a single-line box.
  std::optional<std::size_t> CaretAfterLineMove(std::size_t caret, int lines);

 protected:
  void ApplyOwn(WindowChange change) override;

 private:
  void ApplyStyle();
  void ApplyText();
  void ApplySelection();

  const bool multiline_;
  std::unique_ptr<EditBinding> binding_;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_EDIT_VIEW_H_
