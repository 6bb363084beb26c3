// The label data type: a caption with colours, a font and a frame, on a window class of its
// own made from the static control's (the label shows its text as a static control does).
#ifndef QUILLAN_UI_LABEL_COMPONENT_H_
#define QUILLAN_UI_LABEL_COMPONENT_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/component.h"
#include "ui/resource/label_data.h"

namespace quillan::ui {

inline constexpr char kLabelClass[] = "QuillanLabel";

class LabelComponent final : public Component {
 public:
  static LabelComponent* Create(const CreateParams& params);
  ~LabelComponent() override;

  bool SetProperty(int index, const PropertyValue& value) override;
  bool GetProperty(int index, PropertyValue* value) override;
  std::vector<std::uint8_t> GetData() override;

 private:
  LabelComponent(const CreateParams& params, LabelData data);

  LabelData data_;
  platform::HFont font_ = platform::kNullFont;
};

}  // namespace quillan::ui

#endif  // QUILLAN_UI_LABEL_COMPONENT_H_
