// The combo box data type: a COMBOBOX control (simple, drop-down or drop-down list) with its
// items and their values, the current item, colours and a font. Each change of the current
// item that the user makes raises event 0.
#ifndef QUILLAN_UI_COMBO_BOX_COMPONENT_H_
#define QUILLAN_UI_COMBO_BOX_COMPONENT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/resource/combo_box_data.h"

namespace quillan::ui {

inline constexpr std::int32_t kComboBoxSelectionChanged = 0;

class ComboBoxComponent final : public Component {
 public:
  static ComboBoxComponent* Create(const CreateParams& params);
  ~ComboBoxComponent() override;

  bool SetProperty(int index, const PropertyValue& value) override;
  bool GetProperty(int index, PropertyValue* value) override;
  std::vector<std::uint8_t> GetData() override;

 private:
  ComboBoxComponent(const CreateParams& params, ComboBoxData data);

  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override;
  bool Editable() const { return data_.kind == 0 || data_.kind == 1; }
  void FillItems();
  void ReadBackState();

  ComboBoxData data_;
  platform::HFont font_ = platform::kNullFont;
  bool being_set_ = false;
};

// The item texts of a combo box as a data block (16-bit count, then counted texts) and back.
std::string ItemTextsBlock(const std::vector<std::string>& texts);
std::optional<std::vector<std::string>> ItemTextsFromBlock(std::string_view block);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_COMBO_BOX_COMPONENT_H_
