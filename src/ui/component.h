// The contract between the window framework and a component data type, and the base class of
// the framework's own types. The framework knows a type only through its data-type entry: its
// property table, its flags and its interface function, which hands out the type's
// operations by number (component_interface.h). Every type of this program derives its
// component objects from Component.
#ifndef QUILLAN_UI_COMPONENT_H_
#define QUILLAN_UI_COMPONENT_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

namespace quillan::ui {

// A property value between the framework and a type: numbers (integers, booleans, choices,
// colours, 8-byte values) in `number`, texts (GBK) and data blocks in `bytes`; a font is a
// 60-byte LogFont block, empty for the default font.
struct PropertyValue {
  std::int64_t number = 0;
  std::string bytes;

  static PropertyValue Number(std::int64_t n) { return PropertyValue{n, {}}; }
  static PropertyValue Bytes(std::string b) { return PropertyValue{0, std::move(b)}; }
};

// What a type's create function receives.
struct CreateParams {
  // The component's parent window; for the window type itself, its owner (or none).
  platform::Hwnd parent = platform::kNullHwnd;
  std::span<const std::uint8_t> data;  // the component data
  std::uint32_t extra_style = 0;       // WS_TABSTOP and WS_DISABLED from the form
  int control_id = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::uint32_t window_id = 0;
  std::uint32_t unit_id = 0;
  bool modal = false;  // the window type: created as a modal window
};

// Runtime messages that the framework sends to every component's window.
inline constexpr std::uint32_t kMsgResize = 0x8003;          // lay yourself out in the parent
inline constexpr std::uint32_t kMsgLayout = 0x8004;          // (to a window) lay out components
inline constexpr std::uint32_t kMsgComponentReady = 0x806F;  // creation is complete
inline constexpr std::uint32_t kMsgWindowShown = 0x8076;     // the window has been shown
// A tabbed container's current page (from 0), asked and set with the tab control's messages:
// get answers the page, -1 for none; set takes the page in wparam.
inline constexpr std::uint32_t kMsgGetCurrentPage = 0x130B;
inline constexpr std::uint32_t kMsgSetCurrentPage = 0x130C;

class Component {
 public:
  Component(std::uint32_t window_id, std::uint32_t unit_id);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The component's platform window (kNullHwnd once it is destroyed).
  platform::Hwnd hwnd() const { return hwnd_; }
  std::uint32_t window_id() const { return window_id_; }
  std::uint32_t unit_id() const { return unit_id_; }

  // Type property `index` (the property number less 8). Returns true when the component must
  // be created anew for the change to show; an index the type lacks changes nothing.
  virtual bool SetProperty(int index, const PropertyValue& value) = 0;
  // False when the type has no such property.
  virtual bool GetProperty(int index, PropertyValue* value) = 0;
  // The current state in the component-data format, at the type's newest version.
  virtual std::vector<std::uint8_t> GetData() = 0;
  // The edit box's extra function: whether the component takes a key that the window's
  // keyboard handling would otherwise use (Enter, ...).
  virtual bool ClaimsKey(const platform::Message& /*message*/) { return false; }
  // The chance to act on Enter as a default button would; true when it did.
  virtual bool ActOnEnter() { return false; }

  // Whether some component's message handling is running (on the call stack): a component
  // may only be deleted when none is.
  static bool AnyHandling() { return handling_depth_ > 0; }

 protected:
  // Takes over the platform window: its messages reach HandleMessage first (the window is
  // subclassed) and the component's property setters reach it through hwnd().
  void Attach(platform::Hwnd hwnd);
  // A message of the component's window before its class procedure sees it; a value is the
  // answer, nothing passes it on.
  virtual std::optional<platform::LResult> HandleMessage(std::uint32_t message,
                                                         platform::WParam wparam,
                                                         platform::LParam lparam);
  platform::LResult CallOriginal(std::uint32_t message, platform::WParam wparam,
                                 platform::LParam lparam);
  // Raises event `event` of this component with 32-bit arguments through the runtime;
  // true when a handler ran. `result`, when given, receives the handler's result if it
  // reported one.
  bool RaiseEvent(std::int32_t event, std::initializer_list<std::int32_t> args = {},
                  std::optional<std::int32_t>* result = nullptr);

 private:
  static platform::LResult SubclassProc(platform::Hwnd hwnd, std::uint32_t message,
                                        platform::WParam wparam, platform::LParam lparam);

  static inline int handling_depth_ = 0;

  platform::Hwnd hwnd_ = platform::kNullHwnd;
  platform::WindowProc original_proc_ = nullptr;
  std::uint32_t window_id_;
  std::uint32_t unit_id_;
};

// Every component window passes the WM_COMMAND and WM_NOTIFY messages of its children back to
// the child they came from, so that each component handles its own control's notifications.
// Nothing when the message did not come from a child of `self`.
std::optional<platform::LResult> ReflectToChild(platform::Hwnd self, std::uint32_t message,
                                                platform::WParam wparam, platform::LParam lparam);

// The window styles of a border choice shared by the edit box and the label: 0 none, 1 sunken
// (client edge), 2 raised (dialog modal frame), 3 thin sunken (static edge), 4 sunken and
// raised, 5 line (WS_BORDER). `style` gets WS_BORDER, `ex_style` the edges.
struct BorderStyles {
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
};
BorderStyles BorderStylesOf(std::int64_t border);
// Replaces a window's border styles with those of `border` and refreshes its frame.
void ApplyBorder(platform::Hwnd hwnd, std::int64_t border);

// Fonts and colours of the component data, applied to a window.
platform::HFont FontFromBlock(std::span<const std::uint8_t> block);
std::vector<std::uint8_t> BlockFromFont(const platform::LogFont& font);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_COMPONENT_H_
