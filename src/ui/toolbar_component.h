// The toolbar data type of the extended UI library: a ToolbarWindow32 control built from the
// component data (settings, font, three image lists, buttons with texts and tips), with a hidden
// notification window of its own through which the control's clicks and requests come back to it. A
// click raises event 0 with the button's index, the arrow of a drop-down button event 1 with the
// index and a screen point below the button; tips come from the stored buttons. The state commands
// change and read a button's state flags.
#ifndef QUILLAN_UI_TOOLBAR_COMPONENT_H_
#define QUILLAN_UI_TOOLBAR_COMPONENT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/control_messages.h"
#include "platform/image_lists.h"
#include "platform/types.h"
#include "ui/component.h"
#include "ui/component_interface.h"
#include "ui/resource/toolbar_data.h"

namespace quillan::ui {

// Events.
inline constexpr std::int32_t kToolbarButtonClicked = 0;  // (button index)
inline constexpr std::int32_t kToolbarDropDown = 1;       // (button index, screen x, screen y)

// The runtime's message to a toolbar that sets its tool-tips flag (wparam); tips show while the
// flag is 1, as it is from creation.
inline constexpr std::uint32_t kMsgToolTipsFlag = 0x804D;

// The longest tip handed to the control, in bytes.
inline constexpr std::size_t kToolbarTipLimit = 78;

// Button state flags as the state commands take them and GetButtonState reports them. Note that 4
// means disabled here, while the stored state byte uses 4 for enabled.
inline constexpr std::int32_t kButtonFlagChecked = 1;
inline constexpr std::int32_t kButtonFlagPressed = 2;
inline constexpr std::int32_t kButtonFlagDisabled = 4;
inline constexpr std::int32_t kButtonFlagHidden = 8;
inline constexpr std::int32_t kButtonFlagMarked = 16;

// Button types as the button-type lookup reports them.
inline constexpr std::int32_t kButtonTypeNormal = 0;
inline constexpr std::int32_t kButtonTypeCheck = 1;
inline constexpr std::int32_t kButtonTypeCheckGroup = 2;
inline constexpr std::int32_t kButtonTypeDropDown = 3;
inline constexpr std::int32_t kButtonTypeSeparator = 4;

class ToolbarComponent final : public Component {
 public:
  static ToolbarComponent* Create(const CreateParams& params);
  ~ToolbarComponent() override;

  // Writes of the alignment (1), divider (3), list style (4) and buttons (11) ask to be created
  // anew; the others take effect at once and ask the parent for a layout. A button block that does
  // not decode changes nothing.
  bool SetProperty(int index, const PropertyValue& value) override;
  bool GetProperty(int index, PropertyValue* value) override;
  // Version 1, with the buttons' current states.
  std::vector<std::uint8_t> GetData() override;
  // Interface operation 9: the component data with each text (the font's face name when the
  // component has a font of its own, each button's text and tip) as `visit` leaves it. The
  // component itself keeps its texts.
  std::vector<std::uint8_t> VisitTexts(const TextVisitor& visit);

  // The state commands. Add and remove apply the flags in the order checked, pressed, marked,
  // disabled, hidden to the control and to the stored button; they answer the button's flags
  // afterwards, or -1 for an index out of range.
  std::int32_t AddButtonState(std::int32_t index, std::int32_t flags);
  std::int32_t RemoveButtonState(std::int32_t index, std::int32_t flags);
  // 0 for an index out of range or a button the control does not know.
  std::int32_t ButtonState(std::int32_t index) const;

  // The other lookups of a button: empty texts, and -1 for the type and image, for an index out of
  // range.
  std::string ButtonText(std::int32_t index) const;
  std::string ButtonTip(std::int32_t index) const;
  std::int32_t ButtonType(std::int32_t index) const;
  std::int32_t ButtonImage(std::int32_t index) const;

  // The window that receives the control's WM_COMMAND and WM_NOTIFY.
  platform::Hwnd notification_window() const { return notification_window_; }

 private:
  ToolbarComponent(const CreateParams& params, ToolbarData data);

  static platform::LResult NotificationProc(platform::Hwnd hwnd, std::uint32_t message,
                                            platform::WParam wparam, platform::LParam lparam);

  std::optional<platform::LResult> HandleMessage(std::uint32_t message, platform::WParam wparam,
                                                 platform::LParam lparam) override;
  void CreateNotificationWindow(platform::Hwnd parent);
  void AddButtons();
  void SetImageList(std::size_t slot);
  void SetStyleBit(std::uint32_t bit, bool on);
  std::int32_t ChangeButtonState(std::int32_t index, std::int32_t flags, bool add);
  // The control's index of the button with that command id, when it names a button.
  std::optional<std::int32_t> IndexOfCommand(platform::WParam command) const;
  // The control's states into the stored buttons (a check button the user clicked).
  void ReadBackStates();

  void OnCommand(platform::WParam command);
  void OnDropDown(const platform::NmToolbar& record);
  void OnToolTip(platform::ToolTipDispInfo& info) const;

  ToolbarData data_;
  platform::HFont font_ = platform::kNullFont;
  // Normal, hot and disabled images.
  platform::HImageList image_lists_[3] = {};
  platform::Hwnd notification_window_ = platform::kNullHwnd;
  std::int32_t next_command_ = 1;
  std::uintptr_t tool_tips_flag_ = 1;
};

// The toolbar type's interface function: operations 1, 4, 5, 6 and 9.
void* ToolbarInterface(std::int32_t number);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_TOOLBAR_COMPONENT_H_
