// The edit box data type: an EDIT control with the stored content, border, colours, font,
// input mode (normal, read-only, password) and line settings. Its content property reads
// and writes the control's text; every change of the content, typed, written or stepped,
// raises event 0. A single-line box with a spin button has an up-down control at its right
// edge, inside its rectangle, whose arrows (and the Up and Down keys) step the box's number
// within the spin range.
#ifndef QUILLAN_UI_EDIT_BOX_COMPONENT_H_
#define QUILLAN_UI_EDIT_BOX_COMPONENT_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/component.h"
#include "ui/resource/edit_box_data.h"

namespace quillan::ui {

inline constexpr std::int32_t kEditBoxContentChanged = 0;
// The width of the spin button's up-down control.
inline constexpr int kSpinButtonWidth = 16;

class EditBoxComponent final : public Component {
 public:
  static EditBoxComponent* Create(const CreateParams& params);
  ~EditBoxComponent() override;

  bool SetProperty(int index, const PropertyValue& value) override;
  bool GetProperty(int index, PropertyValue* value) override;
  std::vector<std::uint8_t> GetData() override;
  // Enter belongs to a multi-line box that can be edited.
  bool ClaimsKey(const platform::Message& message) override;

 private:
  EditBoxComponent(const CreateParams& params, EditBoxData data);

  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override;
  // The content as the user sees it, and the selection as start and length.
  void ReadBackState();
  void SetContent(const std::string& text);
  // The spin button: an up-down control that takes the box as its buddy, made for a
  // single-line box whose data asks for one, and kept at the box's right edge.
  void CreateSpinButton();
  void PlaceSpinButton();
  // The content changed other than through the control's own notification.
  void ReportChange();

  EditBoxData data_;
  platform::HFont font_ = platform::kNullFont;
  platform::Hwnd spin_ = platform::kNullHwnd;
  bool being_set_ = false;
};

// The window styles of an edit box's data.
std::uint32_t EditBoxStyle(const EditBoxData& data);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_EDIT_BOX_COMPONENT_H_
