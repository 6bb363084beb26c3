// A view shows one window of the layer with a native Windows window. The base class shows
// what every window has (place in its parent, visibility, enabling, font, focus, z-order) and
// takes the native messages that every window gets (the keyboard, focus by a click); each
// kind of window makes its own native window (a standard control where there is one) and
// shows its own aspects in a subclass.
//
// Native windows are subclassed (SetWindowSubclass) so that the view sees their messages
// first: the keyboard always goes to the layer, never to the native control, and a native
// attempt to change a control's text is reported to the layer instead of taking effect.
#ifndef QUILLAN_PLATFORM_WIN32_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_VIEW_H_

#include <cstdint>
#include <string>

#include "platform/driver.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/win32/windows_api.h"

namespace quillan::platform::win32 {

class View;

// What views need from the back end that holds them.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  // The view of a layer window, null when it has none.
  virtual View* FindView(Hwnd hwnd) = 0;
  // The view whose native window this is, null when none.
  virtual View* FindNativeView(HWND native) = 0;
  // The desktop's warning sound, for input the layer cannot take.
  virtual void Beep() = 0;
  // The native font for a layer font (the desktop's interface font for the default one) at
  // `dpi` pixels per inch; owned by the host.
  virtual HFONT NativeFont(HFont font, int dpi) = 0;
  // The pixels per inch that the window is shown at: those of its top-level window's monitor.
  virtual int DpiOf(Hwnd hwnd) const = 0;
  // The top-level window is now shown at `dpi` pixels per inch (it was made, or it moved to a
  // monitor of another scale): the views inside it show themselves at that scale.
  virtual void OnDpiChanged(Hwnd top_level, int dpi) = 0;
  // Takes a native keyboard message of a window of the top-level window `top_level` to the
  // layer; true when it is taken (the native window must not see it).
  virtual bool OnKeyboardMessage(Hwnd top_level, HWND native, UINT message, WPARAM wparam,
                                 LPARAM lparam) = 0;
  // The native window is losing the keyboard to another program or window: keys held down
  // are let go in the layer.
  virtual void ReleaseKeys() = 0;
  // The user put the focus into the window (reported to the layer, which has not yet taken
  // it): keys that follow at once go there too.
  virtual void OnFocusReported(Hwnd hwnd) = 0;
};

// Marks the time while the back end shows the layer's state in native windows: the native
// notifications during that time are the back end's own doing, not the user's.
class ShowingLayerState {
 public:
  ShowingLayerState() { ++depth_; }
  ~ShowingLayerState() { --depth_; }
  ShowingLayerState(const ShowingLayerState&) = delete;
  ShowingLayerState& operator=(const ShowingLayerState&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  // Native windows live on the thread that made them.
  static inline thread_local int depth_ = 0;
};

class View {
 public:
  View(ViewHost& host, Hwnd hwnd);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  Hwnd hwnd() const { return hwnd_; }
  HWND native() const { return native_; }
  // Where the native windows of the window's children go; null for controls.
  virtual HWND content() const { return nullptr; }
  // The layer's styles now ask for another kind of native window: the view is built anew.
  virtual bool NeedsRebuild() const;
  bool IsTopLevel() const { return top_level_; }

  // Shows the layer's current state of one aspect, or of all of them.
  void Apply(WindowChange change);
  void ApplyAll();

  // Native messages that the parent window receives about this view's control: WM_COMMAND
  // (the notification code), WM_NOTIFY, WM_CTLCOLOR*. True when handled, with the answer.
  virtual bool OnCommand(WORD /*id*/, WORD /*code*/, LRESULT* /*result*/) { return false; }
  virtual bool OnNotify(NMHDR* /*header*/, LRESULT* /*result*/) { return false; }
  virtual HBRUSH OnControlColor(HDC dc);
  // WM_COMMAND with a command id and no control (a toolbar button pressed by another
  // program's message to the parent); true when the view has a button of that id.
  virtual bool OnButtonCommand(WORD /*command*/) { return false; }

  // The top-level layer window this view is in.
  Hwnd TopLevel() const;
  // Gives the native keyboard focus to the view's window.
  void TakeFocus();
  // Shows again what depends on the scale (font, place and size, pictures), after the
  // window's pixels per inch changed.
  virtual void ApplyScale();

 protected:
  // Called once by the subclass's constructor with the native window it made.
  void Attach(HWND native);
  // A native message of the window; the default handles the keyboard and the focus and then
  // passes the message on to the native window procedure.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT PassOn(UINT message, WPARAM wparam, LPARAM lparam);

  // The aspects the kind shows itself; called for every change after the common ones.
  virtual void ApplyOwn(WindowChange change) = 0;
  virtual void ApplyGeometry();
  virtual void ApplyVisibility();
  virtual void ApplyFont();
  // The native window that takes the keyboard focus for this view.
  virtual HWND FocusTarget() const { return native_; }

  ViewHost& host() const { return host_; }
  // Layer pixels (96 per inch) to native pixels at the window's scale, and back.
  int Dpi() const { return host_.DpiOf(hwnd_); }
  int ToNative(int layer_pixels) const;
  int ToLayer(int native_pixels) const;
  std::uint32_t Style() const;
  std::uint32_t ExStyle() const;
  // The rectangle in the parent's client coordinates (on the screen for a top-level window),
  // in layer pixels.
  Rect WindowRect() const;
  void ApplyFocus(bool only_if_focused);

 private:
  static LRESULT CALLBACK SubclassProc(HWND native, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR view);
  void ApplyColors();
  void ApplyAccessibleName();

  ViewHost& host_;
  const Hwnd hwnd_;
  const bool top_level_;
  HWND native_ = nullptr;
  HFONT font_ = nullptr;
  ATOM name_atom_ = 0;
  HBRUSH background_brush_ = nullptr;
  COLORREF background_ = CLR_INVALID;
  COLORREF text_ = CLR_INVALID;
};

// The window property under which a native window carries its layer window's accessible name
// (a global atom of the name in UTF-16), so that test programs and assistive tools in other
// processes find a component by its name, such as 编辑框原文.
inline constexpr wchar_t kAccessibleNameProperty[] = L"QuillanAccessibleName";

// Native styles from the layer's (both use the Win32 numbers): the bits in `mask` are kept.
DWORD NativeStyle(std::uint32_t layer_style, std::uint32_t mask);

// Handles the messages that a window holding native controls receives about them (WM_COMMAND,
// WM_NOTIFY, WM_CTLCOLOR*), by giving each to the view of the control it is about. True
// when handled, with the answer.
bool RouteControlMessage(ViewHost& host, HWND parent, UINT message, WPARAM wparam, LPARAM lparam,
                         LRESULT* result);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_VIEW_H_
