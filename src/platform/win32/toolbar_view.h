// The view of a toolbar control: a native comctl32 toolbar at the control's rectangle with a
// button per button of the control (the pictures from native copies of its image lists, the
// text below or beside them), separators, drop-down arrows and tool tips. Every button shows
// the state the control holds and nothing else: a click is reported to the control, which
// decides, and the states are put back as the control has them.
#ifndef QUILLAN_PLATFORM_WIN32_TOOLBAR_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_TOOLBAR_VIEW_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/control_messages.h"
#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class ToolbarView final : public View {
 public:
  ToolbarView(ViewHost& host, Hwnd hwnd, HWND parent);
  ~ToolbarView() override;

  bool OnCommand(WORD id, WORD code, LRESULT* result) override;
  bool OnNotify(NMHDR* header, LRESULT* result) override;
  bool OnButtonCommand(WORD command) override;
  // The pictures are drawn again at the new scale, and the buttons sized to them.
  void ApplyScale() override;

 protected:
  void ApplyOwn(WindowChange change) override;

 private:
  // One button as the control has it, in native terms.
  struct Button {
    std::int32_t command = 0;
    int image = I_IMAGENONE;
    BYTE state = 0;
    BYTE style = 0;
    std::wstring text;
  };

  void ApplyToolbarStyle();
  void ApplyButtons();
  void ApplyImages();
  std::vector<Button> LayerButtons() const;
  void ReportClick(std::int32_t command, bool arrow);

  std::vector<Button> buttons_;
  HIMAGELIST images_[3] = {nullptr, nullptr, nullptr};  // normal, hot, disabled
  std::wstring tip_;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_TOOLBAR_VIEW_H_
