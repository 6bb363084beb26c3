// The edit box data type: an EDIT control with the stored content, border, colours, font,
// input mode (normal, read-only, password) and line settings. Its content property reads
// and writes the control's text; every change of the content, typed or written, raises
// event 0.
#ifndef QUILLAN_UI_EDIT_BOX_COMPONENT_H_
#define QUILLAN_UI_EDIT_BOX_COMPONENT_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/component.h"
#include "ui/resource/edit_box_data.h"

namespace quillan::ui {

inline constexpr std::int32_t kEditBoxContentChanged = 0;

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

  EditBoxData data_;
  platform::HFont font_ = platform::kNullFont;
  bool being_set_ = false;
};

// The window styles of an edit box's data.
std::uint32_t EditBoxStyle(const EditBoxData& data);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_EDIT_BOX_COMPONENT_H_
