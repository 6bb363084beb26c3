/*
 * Keeps one view per shown layer window, found by layer handle (views_) or by native handle
 * (natives_), with parents_ recording each window's layer parent and dpis_ each top-level window's
 * scale. OnWindowChanged is the entry for layer changes: it queues changes that arrive while
 * another is being shown, and Show turns each into creating, rebuilding, destroying, restacking or
 * applying one aspect. Create builds ancestors and owner first, so a native parent always exists
 * before its child. The ViewHost methods serve the views: fonts cached per dpi, the keyboard
 * target, and scale lookups.
 */
#include "platform/win32/view_registry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/focus.h"
#include "platform/gdi.h"
#include "platform/styles.h"
#include "platform/win32/combo_box_view.h"
#include "platform/win32/container_view.h"
#include "platform/win32/dpi.h"
#include "platform/win32/edit_view.h"
#include "platform/win32/gbk_text.h"
#include "platform/win32/static_view.h"
#include "platform/win32/toolbar_view.h"
#include "platform/win32/top_level_view.h"
#include "platform/window.h"

namespace quillan::platform::win32 {
namespace {

// The child style bit alone decides top-level versus child, here and in DpiOf, NativeTopLevelOf
// and Create.
bool IsChildWindow(Hwnd hwnd) { return (GetWindowLongPtr(hwnd, kGwlStyle) & kWsChild) != 0; }

// A top-level window always gets a TopLevelView whatever its control kind; an unlisted kind yields
// null and Create then shows nothing.
std::unique_ptr<View> MakeView(ViewHost& host, Hwnd hwnd, HWND parent, bool top_level) {
  if (top_level) return std::make_unique<TopLevelView>(host, hwnd, parent);
  switch (GetControlKind(hwnd)) {
    case ControlKind::kEdit:
      return std::make_unique<EditView>(host, hwnd, parent);
    case ControlKind::kComboBox:
      return std::make_unique<ComboBoxView>(host, hwnd, parent);
    case ControlKind::kStatic:
      return std::make_unique<StaticView>(host, hwnd, parent);
    case ControlKind::kToolbar:
      return std::make_unique<ToolbarView>(host, hwnd, parent);
    case ControlKind::kWindow:
      return std::make_unique<ContainerView>(host, hwnd, parent);
  }
  return nullptr;
}

}  // namespace

// A zero or negative system_dpi falls back to kLayerDpi; the same beep callback also goes to the
// keyboard input.
ViewRegistry::ViewRegistry(std::function<void()> beep, int system_dpi)
    : beep_(beep), system_dpi_(system_dpi > 0 ? system_dpi : kLayerDpi), keyboard_(beep) {}

// Roots are collected before any tree is destroyed because DestroyTree erases from parents_; the
// stock GUI font was never created here, so it is not deleted.
ViewRegistry::~ViewRegistry() {
  std::vector<Hwnd> top_levels;
  for (const auto& [hwnd, parent] : parents_) {
    if (parent == kNullHwnd) top_levels.push_back(hwnd);
  }
  for (Hwnd hwnd : top_levels) DestroyTree(hwnd);
  for (const auto& [key, font] : fonts_) ::DeleteObject(font);
  for (const auto& [dpi, font] : default_fonts_) {
    if (font != ::GetStockObject(DEFAULT_GUI_FONT)) ::DeleteObject(font);
  }
}

View* ViewRegistry::FindView(Hwnd hwnd) {
  auto it = views_.find(hwnd);
  return it == views_.end() ? nullptr : it->second.get();
}

View* ViewRegistry::FindNativeView(HWND native) {
  auto it = natives_.find(native);
  return it == natives_.end() ? nullptr : it->second;
}

int ViewRegistry::ToNative(int layer_pixels) const {
  return ScaleToDpi(layer_pixels, system_dpi_);
}

int ViewRegistry::ToLayer(int native_pixels) const {
  return ScaleFromDpi(native_pixels, system_dpi_);
}

// A top-level window whose scale has not yet been reported is shown at the system dpi.
int ViewRegistry::DpiOf(Hwnd hwnd) const {
  while (hwnd != kNullHwnd && IsChildWindow(hwnd)) hwnd = GetParent(hwnd);
  const auto found = dpis_.find(hwnd);
  return found == dpis_.end() ? system_dpi_ : found->second;
}

// dpis_[top_level] inserts 0 on the first report, so any positive first dpi counts as a change;
// the views are gathered before any ApplyScale runs so views_ is not walked while they rescale.
void ViewRegistry::OnDpiChanged(Hwnd top_level, int dpi) {
  if (dpi <= 0) return;
  int& current = dpis_[top_level];
  if (current == dpi) return;
  current = dpi;
  std::vector<View*> inside;
  for (const auto& [hwnd, view] : views_) {
    if (view->TopLevel() == top_level) inside.push_back(view.get());
  }
  for (View* view : inside) view->ApplyScale();
}

bool ViewRegistry::OnKeyboardMessage(Hwnd top_level, HWND native, UINT message, WPARAM wparam,
                                     LPARAM lparam) {
  return keyboard_.OnMessage(KeyTarget(top_level), native, message, wparam, lparam);
}

// The user's reported focus wins over the layer's focus, but either counts only while it still
// exists and lies in top_level; otherwise the keys go to top_level itself.
Hwnd ViewRegistry::KeyTarget(Hwnd top_level) const {
  for (const Hwnd candidate : {reported_focus_, GetFocus()}) {
    if (candidate != kNullHwnd && IsWindow(candidate) &&
        (candidate == top_level || IsChild(top_level, candidate))) {
      return candidate;
    }
  }
  return top_level;
}

// Null fonts, the default GUI font and fonts whose info cannot be read all share one desktop
// message font per dpi, falling back to the stock font when none can be made.
HFONT ViewRegistry::NativeFont(HFont font, int dpi) {
  LogFont info;
  if (font == kNullFont || IsDefaultGuiFont(font) || !GetFontInfo(font, &info)) {
    HFONT& made = default_fonts_[dpi];
    if (made == nullptr) {
      // The desktop's own interface font, as the default font is on the classic desktop.
      LOGFONTW message_font{};
      if (MessageFontForDpi(dpi, &message_font)) made = ::CreateFontIndirectW(&message_font);
      if (made == nullptr) made = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    return made;
  }
  // Layer font handle in the high 32 bits, dpi in the low: font 5 at 144 dpi gives
  // 0x0000000500000090.
  const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(font)} << 32) |
                            static_cast<std::uint32_t>(dpi);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  LOGFONTW native{};
  native.lfHeight = ScaleToDpi(info.height, dpi);
  native.lfWidth = ScaleToDpi(info.width, dpi);
  native.lfEscapement = info.escapement;
  native.lfOrientation = info.orientation;
  native.lfWeight = info.weight;
  native.lfItalic = info.italic;
  native.lfUnderline = info.underline;
  native.lfStrikeOut = info.strike_out;
  native.lfCharSet = info.char_set;
  native.lfOutPrecision = info.out_precision;
  native.lfClipPrecision = info.clip_precision;
  native.lfQuality = info.quality;
  native.lfPitchAndFamily = info.pitch_and_family;
  // Truncating to LF_FACESIZE - 1 leaves the zeroed last element as the terminator.
  const std::wstring face = GbkToUtf16(info.FaceName()).substr(0, LF_FACESIZE - 1);
  std::copy(face.begin(), face.end(), native.lfFaceName);
  HFONT made = ::CreateFontIndirectW(&native);
  fonts_[key] = made;
  return made;
}

// A change that arrives while one is being shown goes to deferred_; the outermost call then shows
// them in arrival order, each finishing before the next starts.
void ViewRegistry::OnWindowChanged(Hwnd hwnd, WindowChange change) {
  if (depth_ > 0) {
    deferred_.emplace_back(hwnd, change);
    return;
  }
  ++depth_;
  Show(hwnd, change);
  while (!deferred_.empty()) {
    auto [next_hwnd, next_change] = deferred_.front();
    deferred_.pop_front();
    Show(next_hwnd, next_change);
  }
  --depth_;
}

// Destroyed, parent and created changes are handled before the IsWindow check, because a destroyed
// window must still lose its views.
void ViewRegistry::Show(Hwnd hwnd, WindowChange change) {
  // The layer has decided where its focus is: keys follow it again.
  if (change == WindowChange::kFocus) reported_focus_ = kNullHwnd;
  switch (change) {
    case WindowChange::kDestroyed:
      DestroyTree(hwnd);
      return;
    case WindowChange::kParent:
      Rebuild(hwnd);
      return;
    case WindowChange::kCreated:
      if (View* view = FindView(hwnd)) {
        view->ApplyAll();
      } else {
        Create(hwnd);
      }
      return;
    default:
      break;
  }
  // For a window without a view yet, Create applies every aspect, so the single change needs no
  // further work.
  if (!IsWindow(hwnd)) return;
  View* view = FindView(hwnd);
  if (view == nullptr) {
    Create(hwnd);
    return;
  }
  if (change == WindowChange::kStyle && view->NeedsRebuild()) {
    Rebuild(hwnd);
    return;
  }
  // Siblings are restacked first so the z-order change lands in native order too.
  if (change == WindowChange::kZOrder && parents_[hwnd] != kNullHwnd) Restack(parents_[hwnd]);
  view->Apply(change);
}

// Create(parent) runs CreateChildren(parent), which may already make this window; made_meanwhile
// catches that and avoids a second view. A parent without content (a control) leaves its children
// unshown.
View* ViewRegistry::Create(Hwnd hwnd) {
  if (View* existing = FindView(hwnd)) return existing;
  if (!IsWindow(hwnd)) return nullptr;
  const bool top_level = !IsChildWindow(hwnd);
  const Hwnd parent = top_level ? kNullHwnd : GetParent(hwnd);
  HWND native_parent = nullptr;
  if (top_level) {
    // The owner first: an owned window is owned by the owner's native window.
    if (Hwnd owner = GetWindow(hwnd, kGwOwner); owner != kNullHwnd) {
      if (View* owner_view = Create(owner)) native_parent = owner_view->native();
    }
  } else {
    View* parent_view = Create(parent);
    if (parent_view == nullptr || parent_view->content() == nullptr) return nullptr;
    native_parent = parent_view->content();
  }
  if (View* made_meanwhile = FindView(hwnd)) return made_meanwhile;
  std::unique_ptr<View> made = MakeView(*this, hwnd, native_parent, top_level);
  if (made == nullptr || made->native() == nullptr) return nullptr;
  View* view = made.get();
  views_[hwnd] = std::move(made);
  natives_[view->native()] = view;
  parents_[hwnd] = parent;
  view->ApplyAll();
  // Windows made before the back end came have no views of their own yet.
  CreateChildren(hwnd);
  if (parent != kNullHwnd) Restack(parent);
  return view;
}

// Walks the layer's child list; Create skips children that already have views.
void ViewRegistry::CreateChildren(Hwnd hwnd) {
  for (Hwnd child = GetWindow(hwnd, kGwChild); child != kNullHwnd;
       child = GetWindow(child, kGwHwndNext)) {
    Create(child);
  }
}

// Children are collected before any recursion because each DestroyTree erases from parents_; the
// child != hwnd guard keeps a self-parented entry from recursing forever.
void ViewRegistry::DestroyTree(Hwnd hwnd) {
  std::vector<Hwnd> children;
  for (const auto& [child, parent] : parents_) {
    if (parent == hwnd && child != hwnd) children.push_back(child);
  }
  for (Hwnd child : children) DestroyTree(child);
  auto it = views_.find(hwnd);
  if (it == views_.end()) return;
  std::unique_ptr<View> view = std::move(it->second);
  views_.erase(it);
  parents_.erase(hwnd);
  dpis_.erase(hwnd);
  // The native entry is dropped before the view is destroyed, so FindNativeView never returns the
  // dying view.
  natives_.erase(view->native());
  view.reset();
}

// The old tree goes first so Create makes a new view instead of returning the existing one.
void ViewRegistry::Rebuild(Hwnd hwnd) {
  DestroyTree(hwnd);
  Create(hwnd);
}

// ShowingLayerState marks the SetWindowPos notifications as the back end's own doing; children
// without views, or whose native window lives elsewhere, are skipped.
void ViewRegistry::Restack(Hwnd parent) {
  View* parent_view = FindView(parent);
  if (parent_view == nullptr || parent_view->content() == nullptr || !IsWindow(parent)) return;
  ShowingLayerState showing;
  // The layer lists the children top first; each goes right below the one before.
  HWND above = HWND_TOP;
  for (Hwnd child = GetWindow(parent, kGwChild); child != kNullHwnd;
       child = GetWindow(child, kGwHwndNext)) {
    View* view = FindView(child);
    if (view == nullptr || ::GetParent(view->native()) != parent_view->content()) continue;
    ::SetWindowPos(view->native(), above, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    above = view->native();
  }
}

// Climbs child-style parents as DpiOf does; null when the top-level window has no view.
HWND ViewRegistry::NativeTopLevelOf(Hwnd hwnd) {
  while (hwnd != kNullHwnd && IsChildWindow(hwnd)) hwnd = GetParent(hwnd);
  View* view = FindView(hwnd);
  return view == nullptr ? nullptr : view->native();
}

// Only edit views answer; every other kind, or no view, gives nullopt.
std::optional<std::size_t> ViewRegistry::CaretAfterLineMove(Hwnd hwnd, std::size_t caret,
                                                            int lines) {
  auto* edit = dynamic_cast<EditView*>(FindView(hwnd));
  if (edit == nullptr) return std::nullopt;
  return edit->CaretAfterLineMove(caret, lines);
}

}  // namespace quillan::platform::win32
