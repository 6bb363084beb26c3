/*
 * Forms the base of each native view: it pairs a layer window (hwnd_) with the native window that
 * a derived view creates and hands to Attach. Attach subclasses that native window, so its
 * messages reach HandleMessage. HandleMessage offers keys to the host first, reports native focus
 * to the layer and routes child control messages to their views. Apply and ApplyAll copy the layer
 * window's state to the native one inside a ShowingLayerState, so the native messages this causes
 * are not reported back as input. Derived views add their own part through ApplyOwn.
 */
#include "platform/win32/view.h"

#include <algorithm>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gbk_text.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

// Attach and the destructor use the same id, so the removal undoes exactly this subclass.
constexpr UINT_PTR kSubclassId = 1;

// These messages are offered to the host before the native control sees them.
bool IsKeyboardMessage(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_IME_CHAR:
      return true;
    default:
      return false;
  }
}

// kDefaultColor becomes CLR_INVALID, meaning the native default. Any other colour keeps only its
// low 24 bits, so 0x12345678 becomes 0x00345678.
COLORREF NativeColor(ColorRef color) {
  return color == kDefaultColor ? CLR_INVALID : static_cast<COLORREF>(color & 0x00FFFFFF);
}

}  // namespace

// Only masks; it relies on the layer style bits having the native numbers.
DWORD NativeStyle(std::uint32_t layer_style, std::uint32_t mask) {
  return static_cast<DWORD>(layer_style & mask);
}

// top_level_ records whether the layer window was a child when the view was made; NeedsRebuild
// compares this later.
View::View(ViewHost& host, Hwnd hwnd)
    : host_(host),
      hwnd_(hwnd),
      top_level_((static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)) & kWsChild) == 0) {}

// The property is removed before its atom is deleted. The subclass is removed before
// DestroyWindow, so messages sent during destruction never reach this half-destroyed view.
View::~View() {
  if (name_atom_ != 0) {
    if (native_ != nullptr) ::RemovePropW(native_, kAccessibleNameProperty);
    ::GlobalDeleteAtom(name_atom_);
  }
  if (native_ != nullptr) {
    ::RemoveWindowSubclass(native_, &View::SubclassProc, kSubclassId);
    // Focus changes caused by the destruction are not reported to the layer.
    ShowingLayerState showing;
    ::DestroyWindow(native_);
  }
  if (background_brush_ != nullptr) ::DeleteObject(background_brush_);
}

// A null native window is stored but not subclassed. The view pointer is the subclass data that
// SubclassProc casts back.
void View::Attach(HWND native) {
  native_ = native;
  if (native_ != nullptr) {
    ::SetWindowSubclass(native_, &View::SubclassProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
  }
}

// Dispatches virtually, so the most derived HandleMessage gets each message.
LRESULT CALLBACK View::SubclassProc(HWND, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR view) {
  return reinterpret_cast<View*>(view)->HandleMessage(message, wparam, lparam);
}

LRESULT View::PassOn(UINT message, WPARAM wparam, LPARAM lparam) {
  // Hands the message to the next subclass or to the window's own procedure.
  return ::DefSubclassProc(native_, message, wparam, lparam);
}

// A keyboard message the host consumes returns 0 and never reaches the native control.
LRESULT View::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (IsKeyboardMessage(message) &&
      host_.OnKeyboardMessage(TopLevel(), native_, message, wparam, lparam)) {
    return 0;
  }
  switch (message) {
    case WM_SETFOCUS:
      // A click (or the desktop giving the window back its focus) put the native focus here;
      // the layer decides where its focus is.
      if (!ShowingLayerState::Active() && GetFocus() != hwnd_ && IsWindowEnabled(hwnd_)) {
        PostInput(hwnd_, kWmDesktopFocus, 0, 0);
        host_.OnFocusReported(hwnd_);
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      LRESULT result = 0;
      // A zero result from a handler is only returned when a view claimed the message.
      if (RouteControlMessage(host_, native_, message, wparam, lparam, &result)) return result;
      break;
    }
    default:
      break;
  }
  return PassOn(message, wparam, lparam);
}

// Walks up through parents while the window has kWsChild. A child without a parent ends the walk
// at itself.
Hwnd View::TopLevel() const {
  Hwnd hwnd = hwnd_;
  while ((static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, kGwlStyle)) & kWsChild) != 0) {
    const Hwnd parent = GetParent(hwnd);
    if (parent == kNullHwnd) break;
    hwnd = parent;
  }
  return hwnd;
}

// True once the window's child-ness differs from its state at construction, for example a child
// that became top-level.
bool View::NeedsRebuild() const { return ((Style() & kWsChild) == 0) != top_level_; }

int View::ToNative(int layer_pixels) const { return ScaleToDpi(layer_pixels, Dpi()); }

int View::ToLayer(int native_pixels) const { return ScaleFromDpi(native_pixels, Dpi()); }

std::uint32_t View::Style() const {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd_, kGwlStyle));
}

std::uint32_t View::ExStyle() const {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd_, kGwlExStyle));
}

// For a child, gives the rectangle in its parent's client coordinates; otherwise in screen
// coordinates. If GetWindowRect fails, it returns a default Rect.
Rect View::WindowRect() const {
  Rect rect;
  if (!GetWindowRect(hwnd_, &rect)) return rect;
  const Hwnd parent = (Style() & kWsChild) != 0 ? GetParent(hwnd_) : kNullHwnd;
  if (parent == kNullHwnd) return rect;
  Point origin{rect.left, rect.top};
  ScreenToClient(parent, &origin);
  return Rect{origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
}

void View::Apply(WindowChange change) {
  ShowingLayerState showing;
  // Applies the shared part of one change; ApplyOwn then lets the derived view apply its part of
  // the same change.
  switch (change) {
    case WindowChange::kGeometry:
      ApplyGeometry();
      break;
    case WindowChange::kVisibility:
      ApplyVisibility();
      break;
    case WindowChange::kEnabled:
    case WindowChange::kStyle:
      // A top-level window keeps its input: message boxes disable their owners themselves.
      if (!top_level_) ::EnableWindow(native_, (Style() & kWsDisabled) == 0);
      // The visible bit lives in the style, so a style change also re-applies visibility.
      if (change == WindowChange::kStyle) ApplyVisibility();
      break;
    case WindowChange::kFont:
      ApplyFont();
      break;
    case WindowChange::kColors:
      ApplyColors();
      break;
    case WindowChange::kFocus:
      ApplyFocus(/*only_if_focused=*/false);
      break;
    case WindowChange::kAccessibleName:
      ApplyAccessibleName();
      break;
    default:
      break;
  }
  ApplyOwn(change);
}

// Copies the whole layer state, for example onto a newly created native window. Geometry comes
// after the style, text and content parts. Visibility comes after geometry, so the window appears
// already in place. Focus is applied only when the window's root is active.
void View::ApplyAll() {
  ShowingLayerState showing;
  ApplyFont();
  ApplyColors();
  ApplyAccessibleName();
  for (WindowChange change :
       {WindowChange::kStyle, WindowChange::kText, WindowChange::kItems, WindowChange::kCurrentItem,
        WindowChange::kSelection, WindowChange::kPasswordChar, WindowChange::kIcon,
        WindowChange::kImages, WindowChange::kButtons}) {
    ApplyOwn(change);
  }
  ApplyGeometry();
  if (!top_level_) ::EnableWindow(native_, (Style() & kWsDisabled) == 0);
  ApplyVisibility();
  ApplyFocus(/*only_if_focused=*/true);
  ApplyOwn(WindowChange::kDropDown);
}

// Applies the font at the new Dpi before the geometry.
void View::ApplyScale() {
  ShowingLayerState showing;
  ApplyFont();
  ApplyGeometry();
}

// A negative width or height is clamped to 0 before scaling.
void View::ApplyGeometry() {
  const Rect rect = WindowRect();
  ::MoveWindow(native_, ToNative(rect.left), ToNative(rect.top),
               ToNative(std::max(0, rect.Width())), ToNative(std::max(0, rect.Height())), TRUE);
}

void View::ApplyVisibility() {
  const bool visible = (Style() & kWsVisible) != 0;
  // Both IsWindowVisible and the native window's own WS_VISIBLE bit must match before nothing is
  // done. SW_SHOWNA shows the window without activating it.
  if ((::IsWindowVisible(native_) != FALSE) == visible &&
      (::GetWindowLongW(native_, GWL_STYLE) & WS_VISIBLE) == (visible ? WS_VISIBLE : 0)) {
    return;
  }
  ::ShowWindow(native_, visible ? SW_SHOWNA : SW_HIDE);
}

void View::ApplyFont() {
  // WM_SETFONT is sent only when the host gives a different handle. This view never deletes font_.
  HFONT font = host_.NativeFont(GetWindowFont(hwnd_), Dpi());
  if (font == font_) return;
  font_ = font;
  ::SendMessageW(native_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void View::ApplyColors() {
  ColorRef text = kDefaultColor;
  ColorRef background = kDefaultColor;
  GetWindowColors(hwnd_, &text, &background);
  const COLORREF native_text = NativeColor(text);
  const COLORREF native_background = NativeColor(background);
  // The brush is rebuilt and the window repainted only when a colour changed.
  if (native_text == text_ && native_background == background_) return;
  text_ = native_text;
  background_ = native_background;
  if (background_brush_ != nullptr) ::DeleteObject(background_brush_);
  // With no background colour there is no brush, so OnControlColor returns null and the default
  // painting stays.
  background_brush_ =
      background_ == CLR_INVALID ? nullptr : ::CreateSolidBrush(background_);
  ::InvalidateRect(native_, nullptr, TRUE);
}

void View::ApplyAccessibleName() {
  // Global atom names are limited to 255 characters, hence the cut.
  const std::wstring name = GbkToUtf16(GetAccessibleName(hwnd_)).substr(0, 255);
  // The old atom and property go first. An empty name, or a failed GlobalAddAtomW, leaves none.
  if (name_atom_ != 0) {
    ::RemovePropW(native_, kAccessibleNameProperty);
    ::GlobalDeleteAtom(name_atom_);
    name_atom_ = 0;
  }
  if (name.empty()) return;
  name_atom_ = ::GlobalAddAtomW(name.c_str());
  if (name_atom_ != 0) {
    ::SetPropW(native_, kAccessibleNameProperty,
               reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(name_atom_)));
  }
}

HBRUSH View::OnControlColor(HDC dc) {
  if (text_ != CLR_INVALID) ::SetTextColor(dc, text_);
  // A null brush tells RouteControlMessage to let the default handling run.
  if (background_brush_ == nullptr) return nullptr;
  ::SetBkColor(dc, background_);
  return background_brush_;
}

void View::ApplyFocus(bool only_if_focused) {
  // When the focus went elsewhere meanwhile (the change is shown late), that window shows it.
  if (GetFocus() != hwnd_) return;
  // A window that is not the active one keeps the focus it will get when it is activated.
  const HWND root = ::GetAncestor(native_, GA_ROOT);
  // With only_if_focused set, a window whose root is not active does not take the focus, so it
  // does not pull activation to itself.
  if (only_if_focused && ::GetActiveWindow() != root) return;
  TakeFocus();
}

void View::TakeFocus() {
  ShowingLayerState showing;
  // FocusTarget may be a different native window than native_. SetFocus is called only when the
  // focus is not already there, and the ShowingLayerState keeps the resulting WM_SETFOCUS from
  // being reported back.
  HWND target = FocusTarget();
  if (target != nullptr && ::GetFocus() != target) ::SetFocus(target);
}

bool RouteControlMessage(ViewHost& host, HWND parent, UINT message, WPARAM wparam, LPARAM lparam,
                         LRESULT* result) {
  switch (message) {
    case WM_COMMAND: {
      const WORD code = HIWORD(wparam);
      // A code of 0 means a menu command and 1 an accelerator; any other code without a control is
      // not routed.
      if (lparam == 0) {
        // No control: a menu or accelerator command, or a toolbar button's command id sent
        // by another program. The toolbar that has the button takes it.
        if (code != 0 && code != 1) return false;
        // The children are asked in sibling order, and the first OnButtonCommand that claims the
        // id ends the search.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
          View* view = host.FindNativeView(child);
          if (view != nullptr && view->OnButtonCommand(LOWORD(wparam))) {
            *result = 0;
            return true;
          }
        }
        return false;
      }
      View* view = host.FindNativeView(reinterpret_cast<HWND>(lparam));
      return view != nullptr && view->OnCommand(LOWORD(wparam), code, result);
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header == nullptr) return false;
      View* view = host.FindNativeView(header->hwndFrom);
      // A tool tip window has no view of its own, so each child view is offered the notification.
      if (view == nullptr) {
        // A tool tip of a toolbar asks its toolbar's parent: the toolbar answers.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr && view == nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
          View* candidate = host.FindNativeView(child);
          if (candidate != nullptr && candidate->OnNotify(header, result)) return true;
        }
        return false;
      }
      return view->OnNotify(header, result);
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      // For these messages lparam is the control and wparam its device context.
      View* view = host.FindNativeView(reinterpret_cast<HWND>(lparam));
      if (view == nullptr) return false;
      HBRUSH brush = view->OnControlColor(reinterpret_cast<HDC>(wparam));
      if (brush == nullptr) return false;
      *result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace quillan::platform::win32
