// The window data type: a top-level window of the form set, with its caption, frame, icon and
// keyboard options. It raises event 1 when asked to close (a handler can refuse) and event 2
// when destroyed, lays out its components when resized, and tells the runtime when it is gone.
#ifndef QUILLAN_UI_WINDOW_COMPONENT_H_
#define QUILLAN_UI_WINDOW_COMPONENT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/icons.h"
#include "ui/component.h"
#include "ui/resource/window_data.h"

namespace quillan::ui {

// Events of a window.
inline constexpr std::int32_t kWindowCreated = 0;
inline constexpr std::int32_t kWindowCloseRequested = 1;
inline constexpr std::int32_t kWindowDestroyed = 2;

class WindowComponent final : public Component {
 public:
  static WindowComponent* Create(const CreateParams& params);
  ~WindowComponent() override;

  bool SetProperty(int index, const PropertyValue& value) override;
  bool GetProperty(int index, PropertyValue* value) override;
  std::vector<std::uint8_t> GetData() override;

  const WindowData& data() const { return data_; }
  // The stored start position (1 centred, 2 minimised, 3 maximised).
  std::uint32_t start_position() const { return data_.start_position; }
  bool enter_moves_focus() const { return data_.enter_moves_focus != 0; }
  bool escape_closes() const { return data_.escape_closes != 0; }
  bool help_key() const { return data_.help_key != 0; }

  // The window's events after creation: 0, then 3 and 4 while the window is still there.
  void RaiseCreationEvents();

 private:
  WindowComponent(const CreateParams& params, WindowData data);

  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override;
  void OnClose();
  void LayOutComponents();
  void ApplyFrameStyles();
  void ApplyIcon();

  WindowData data_;
  platform::HIcon icon_ = platform::kNullIcon;
};

// The window styles of a window's data: frame, caption bar, buttons, start state.
struct WindowStyles {
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
};
WindowStyles WindowStylesOf(const WindowData& data, bool has_owner);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_WINDOW_COMPONENT_H_
