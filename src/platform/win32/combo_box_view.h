// The view of a COMBOBOX control: a native COMBOBOX of the same kind with the control's items
// and current item, whose list drops below it; the field of the kinds that have one is bound
// to the control's text like an edit box.
#ifndef QUILLAN_PLATFORM_WIN32_COMBO_BOX_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_COMBO_BOX_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/edit_binding.h"
#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class ComboBoxView final : public View {
 public:
  ComboBoxView(ViewHost& host, Hwnd hwnd, HWND parent);
  ~ComboBoxView() override;

  bool NeedsRebuild() const override;
  bool OnCommand(WORD id, WORD code, LRESULT* result) override;

 protected:
  void ApplyOwn(WindowChange change) override;
  void ApplyGeometry() override;

 private:
  void ApplyItems();
  void ApplyCurrentItem();
  void ApplyDropDown();
  void ApplyEditSelection();

  const std::uint32_t kind_;
  std::vector<std::wstring> items_;
  std::unique_ptr<EditBinding> field_;
  // When the user last opened or closed the list (GetTickCount64), 0 for never.
  ULONGLONG last_drop_report_ = 0;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_COMBO_BOX_VIEW_H_
