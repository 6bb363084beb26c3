/*
 * Keeps every window of the layer as a record in the shared table behind State().mutex and
 * implements the Win32-style window calls over it: creation and destruction, tree and z-order
 * relations, long values, text, visibility, enabled state, geometry, colors, cursor and accessible
 * names. Each call finds the record under the lock, reads or changes it, and releases the lock
 * before it sends messages to the window procedure or calls internal::NotifyDriver, so procedures
 * and the driver can call back into these functions. A record's rect is in its parent's client
 * coordinates, or in screen coordinates when it has no parent record. Sibling lists run from the
 * top of the z-order (index 0) to the bottom.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/layer_state.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"

namespace quillan::platform {
namespace {

using internal::State;
using internal::WindowRecord;

// Frame insets come from the style bits alone, so the same style always gives the same client
// area.
Rect InsetsOf(const WindowRecord& window) { return FrameInsets(window.style, window.ex_style); }

// The top-left corner of the window's client area on the screen.
Point ClientOriginLocked(const WindowRecord& window) {
  // Starts from the window's own client corner, then adds each ancestor's left/top and frame
  // insets until the walk reaches a window with no parent record.
  Rect insets = InsetsOf(window);
  Point origin{window.rect.left + insets.left, window.rect.top + insets.top};
  for (WindowRecord* parent = internal::FindWindowLocked(window.parent); parent != nullptr;
       parent = internal::FindWindowLocked(parent->parent)) {
    Rect parent_insets = InsetsOf(*parent);
    origin.x += parent->rect.left + parent_insets.left;
    origin.y += parent->rect.top + parent_insets.top;
  }
  return origin;
}

// Clamped at zero so a window smaller than its frame reports an empty client area; e.g. width 6
// with a thick frame (4 + 4) gives 0, not -2.
Size ClientSizeLocked(const WindowRecord& window) {
  Rect insets = InsetsOf(window);
  return Size{std::max(0, window.rect.Width() - insets.left - insets.right),
              std::max(0, window.rect.Height() - insets.top - insets.bottom)};
}

// Marks the whole subtree, so a DestroyWindow on any descendant made while WM_DESTROY/WM_NCDESTROY
// run returns false instead of starting a second teardown.
void MarkDestroyingLocked(WindowRecord& window) {
  window.destroying = true;
  for (Hwnd child : window.children) {
    if (WindowRecord* record = internal::FindWindowLocked(child)) MarkDestroyingLocked(*record);
  }
}

// Returns a copy so the caller can send messages, which may change the tree, without holding the
// lock.
std::vector<Hwnd> ChildrenOf(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? std::vector<Hwnd>{} : window->children;
}

// WM_DESTROY goes down the tree: a window first, while its children still exist.
void SendDestroy(Hwnd hwnd) {
  // The child list is read after the message, so children added or removed by the procedure are
  // taken into account.
  SendMessage(hwnd, kWmDestroy, 0, 0);
  for (Hwnd child : ChildrenOf(hwnd)) SendDestroy(child);
}

// WM_NCDESTROY comes back up: children first, each window removed after its message.
void SendNcDestroy(Hwnd hwnd) {
  for (Hwnd child : ChildrenOf(hwnd)) SendNcDestroy(child);
  SendMessage(hwnd, kWmNcDestroy, 0, 0);
  // The record is taken out of the table under the lock but destroyed after the lock is released,
  // so destructors of its contents (such as its WindowData) run without the lock held.
  std::unique_ptr<WindowRecord> record;
  {
    std::lock_guard lock(State().mutex);
    record = internal::RemoveWindowLocked(hwnd);
  }
  record.reset();
  // The driver hears of each window in the order children first, parent last.
  internal::NotifyDriver(hwnd, WindowChange::kDestroyed);
}

// Applies a change of style bits under the lock; returns false for an invalid window.
bool UpdateStyle(Hwnd hwnd, std::uint32_t set, std::uint32_t clear) {
  // Clear is applied before set, so a bit in both ends up set; e.g. style 0x5, clear 0x4, set 0x2
  // gives 0x3.
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  window->style = (window->style & ~clear) | set;
  return true;
}

// An invalid window reads as style 0, so bit tests on it are false; callers that must tell the
// cases apart read *valid.
std::uint32_t StyleOf(Hwnd hwnd, bool* valid) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  *valid = window != nullptr;
  return window == nullptr ? 0 : window->style;
}

}  // namespace

Hwnd CreateWindowEx(std::uint32_t ex_style, std::string_view class_name,
                    std::string_view window_name, std::uint32_t style, int x, int y, int width,
                    int height, Hwnd parent, LongPtr id, LongPtr create_params) {
  // Fails with kNullHwnd for an unknown class, a parent handle that names no window, or a child
  // style without a parent; no record is added in these cases.
  internal::LayerState& state = State();
  Hwnd hwnd;
  std::string class_text;
  {
    std::lock_guard lock(state.mutex);
    // Class names are looked up case-insensitively through their ASCII lower-case form.
    auto cls = state.classes.find(internal::LowerAscii(class_name));
    if (cls == state.classes.end()) return kNullHwnd;
    WindowRecord* parent_window = internal::FindWindowLocked(parent);
    if (parent != kNullHwnd && parent_window == nullptr) return kNullHwnd;
    bool child = (style & kWsChild) != 0;
    if (child && parent_window == nullptr) return kNullHwnd;
    auto window = std::make_unique<WindowRecord>();
    // Handles come from a counter that only grows, so a destroyed window's handle is not given to
    // a new window by this code.
    hwnd = static_cast<Hwnd>(state.next_handle++);
    window->hwnd = hwnd;
    window->window_class = cls->second.get();
    window->proc = cls->second->info.window_proc;
    window->style = style;
    window->ex_style = ex_style;
    window->rect = Rect{x, y, x + width, y + height};
    // The window belongs to the queue of the creating thread; DestroyWindow accepts calls from
    // that thread only.
    window->thread = internal::CurrentQueueLocked().id;
    if (child) {
      window->parent = parent;
      window->id = id;
      // A new child is appended, so it starts at the bottom of its siblings' z-order, while a new
      // top-level window is inserted at the top.
      parent_window->children.push_back(hwnd);
    } else {
      // The owner of a top-level window is the top-level window the given one belongs to.
      while (parent_window != nullptr && (parent_window->style & kWsChild) != 0) {
        parent_window = internal::FindWindowLocked(parent_window->parent);
      }
      window->owner = parent_window == nullptr ? kNullHwnd : parent_window->hwnd;
      state.top_levels.insert(state.top_levels.begin(), hwnd);
    }
    // Copied while the lock is held, so the CreateStruct below can point at it after the lock is
    // released.
    class_text = cls->second->info.class_name;
    ++cls->second->window_count;
    state.windows.emplace(hwnd, std::move(window));
  }
  // The name is cut at the first NUL, matching a C string.
  std::string name(window_name.substr(0, window_name.find('\0')));
  CreateStruct create{create_params,      id,      parent, height, width, y, x, style, name.c_str(),
                      class_text.c_str(), ex_style};
  LParam create_param = reinterpret_cast<LParam>(&create);
  // WM_NCCREATE returning 0 or WM_CREATE returning -1 aborts creation; WM_CREATE is not sent when
  // WM_NCCREATE already failed.
  if (SendMessage(hwnd, kWmNcCreate, 0, create_param) == 0 ||
      SendMessage(hwnd, kWmCreate, 0, create_param) == -1) {
    DestroyWindow(hwnd);
    return kNullHwnd;
  }
  if (!IsWindow(hwnd)) return kNullHwnd;  // destroyed by its own creation messages
  // The driver is told of the window only once both creation messages have succeeded.
  internal::NotifyDriver(hwnd, WindowChange::kCreated);
  return hwnd;
}

// Returns false for an invalid window, one already being destroyed, or a call from a thread other
// than the window's own.
bool DestroyWindow(Hwnd hwnd) {
  std::vector<Hwnd> owned;
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr || window->destroying) return false;
    if (window->thread != internal::CurrentQueueLocked().id) return false;
    // Owned windows are collected first and destroyed before this one, each through its own
    // DestroyWindow, so windows they own go first in turn.
    for (const auto& [other_hwnd, other] : State().windows) {
      if (other->owner == hwnd && !other->destroying) owned.push_back(other_hwnd);
    }
  }
  for (Hwnd owned_window : owned) DestroyWindow(owned_window);
  {
    std::lock_guard lock(State().mutex);
    // Looked up again because the owned windows' procedures ran without the lock and may have
    // destroyed this window.
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr || window->destroying) return false;
    MarkDestroyingLocked(*window);
    // The window is hidden before the destroy messages, without a visibility notification.
    window->style &= ~kWsVisible;
  }
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  return true;
}

bool IsWindow(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  return internal::FindWindowLocked(hwnd) != nullptr;
}

// True for any descendant, not only direct children; a window is not its own child, and the walk
// stops at a window with no parent.
bool IsChild(Hwnd parent, Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  while (window != nullptr && window->parent != kNullHwnd) {
    if (window->parent == parent) return true;
    window = internal::FindWindowLocked(window->parent);
  }
  return false;
}

// A child reports its parent, a popup its owner, and an owned overlapped window kNullHwnd.
Hwnd GetParent(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return kNullHwnd;
  if ((window->style & kWsChild) != 0) return window->parent;
  if ((window->style & kWsPopup) != 0) return window->owner;
  return kNullHwnd;
}

// Returns the previous parent, which is kNullHwnd for a window that had none, the same value
// returned on failure.
Hwnd SetParent(Hwnd hwnd, Hwnd new_parent) {
  Hwnd old_parent;
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return kNullHwnd;
    WindowRecord* parent = internal::FindWindowLocked(new_parent);
    if (new_parent != kNullHwnd && parent == nullptr) return kNullHwnd;
    // A window cannot become its own ancestor.
    for (WindowRecord* up = parent; up != nullptr; up = internal::FindWindowLocked(up->parent)) {
      if (up == window) return kNullHwnd;
    }
    old_parent = window->parent;
    std::vector<Hwnd>& old_list = old_parent == kNullHwnd
                                      ? State().top_levels
                                      : internal::FindWindowLocked(old_parent)->children;
    old_list.erase(std::remove(old_list.begin(), old_list.end(), hwnd), old_list.end());
    (parent == nullptr ? State().top_levels : parent->children).push_back(hwnd);
    window->parent = new_parent;
  }
  internal::NotifyDriver(hwnd, WindowChange::kParent);
  return old_parent;
}

// kGwOwner and kGwChild need no sibling list; the other relations use the window's siblings, or
// the top-level list for a window with no parent record.
Hwnd GetWindow(Hwnd hwnd, int relation) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return kNullHwnd;
  if (relation == kGwOwner) return window->owner;
  if (relation == kGwChild) return window->children.empty() ? kNullHwnd : window->children[0];
  WindowRecord* parent = internal::FindWindowLocked(window->parent);
  const std::vector<Hwnd>& siblings = parent == nullptr ? State().top_levels : parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    // Index 0 is the top of the z-order, so kGwHwndFirst is the topmost sibling and kGwHwndLast
    // the bottom one.
    case kGwHwndFirst:
      return siblings.front();
    case kGwHwndLast:
      return siblings.back();
    case kGwHwndNext:
      return it + 1 == siblings.end() ? kNullHwnd : *(it + 1);
    case kGwHwndPrev:
      return it == siblings.begin() ? kNullHwnd : *(it - 1);
    default:
      return kNullHwnd;
  }
}

// Zero stands for an invalid window.
ThreadId GetWindowThreadId(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? 0 : window->thread;
}

// Returns 0 for an invalid window and for an unknown index.
LongPtr GetWindowLongPtr(Hwnd hwnd, int index) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return 0;
  switch (index) {
    case kGwlpWndProc:
      return reinterpret_cast<LongPtr>(window->proc);
    case kGwlpHwndParent:
      // Matches GetParent except that an owned overlapped window reports its owner here.
      return static_cast<LongPtr>((window->style & kWsChild) != 0 ? window->parent : window->owner);
    case kGwlpId:
      return window->id;
    case kGwlStyle:
      return window->style;
    case kGwlExStyle:
      return window->ex_style;
    case kGwlpUserData:
      return window->user_data;
    default:
      return 0;
  }
}

// Returns the previous value, or 0 for an invalid window or an unknown index.
LongPtr SetWindowLongPtr(Hwnd hwnd, int index, LongPtr value) {
  LongPtr previous;
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return 0;
    switch (index) {
      case kGwlpWndProc:
        // A window without a procedure could not take another message.
        if (value == 0) return 0;
        previous = reinterpret_cast<LongPtr>(window->proc);
        window->proc = reinterpret_cast<WindowProc>(value);
        // Procedure, id and user data changes return at once without a driver notification.
        return previous;
      case kGwlpId:
        previous = window->id;
        window->id = value;
        return previous;
      case kGwlpUserData:
        previous = window->user_data;
        window->user_data = value;
        return previous;
      case kGwlStyle:
        previous = window->style;
        window->style = static_cast<std::uint32_t>(value);
        // Style and extended style changes fall through to a single kStyle notification, even when
        // kWsVisible or kWsDisabled changes; no WM_SHOWWINDOW or WM_ENABLE is sent.
        break;
      case kGwlExStyle:
        previous = window->ex_style;
        window->ex_style = static_cast<std::uint32_t>(value);
        break;
      default:
        return 0;
    }
  }
  internal::NotifyDriver(hwnd, WindowChange::kStyle);
  return previous;
}

// Returns the class name as it was registered, not the lower-case key used for lookup.
std::string GetClassName(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? std::string() : window->window_class->info.class_name;
}

LResult CallWindowProc(WindowProc proc, Hwnd hwnd, std::uint32_t message, WParam wparam,
                       LParam lparam) {
  // A null procedure makes the call a no-op that returns 0.
  return proc == nullptr ? 0 : proc(hwnd, message, wparam, lparam);
}

LResult DefWindowProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmNcCreate:
    // WM_NCCREATE and WM_SETTEXT both store the text; returning 1 lets creation go on and makes
    // SetWindowText report success.
    case kWmSetText: {
      const char* text = message == kWmNcCreate
                             ? reinterpret_cast<const CreateStruct*>(lparam)->window_name
                             : reinterpret_cast<const char*>(lparam);
      {
        std::lock_guard lock(State().mutex);
        WindowRecord* window = internal::FindWindowLocked(hwnd);
        if (window == nullptr) return 0;
        window->text = text == nullptr ? "" : text;
      }
      // Only WM_SETTEXT notifies; the text set at creation reaches the driver with kCreated.
      if (message == kWmSetText) internal::NotifyDriver(hwnd, WindowChange::kText);
      return 1;
    }
    case kWmGetText: {
      std::lock_guard lock(State().mutex);
      WindowRecord* window = internal::FindWindowLocked(hwnd);
      if (window == nullptr || wparam == 0) return 0;
      // wparam is the buffer size including the terminator; e.g. text "Hello" with wparam 4 copies
      // "Hel", writes a NUL at index 3 and returns 3.
      std::size_t count = std::min<std::size_t>(window->text.size(), wparam - 1);
      char* buffer = reinterpret_cast<char*>(lparam);
      std::memcpy(buffer, window->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LResult>(count);
    }
    case kWmGetTextLength: {
      std::lock_guard lock(State().mutex);
      WindowRecord* window = internal::FindWindowLocked(hwnd);
      return window == nullptr ? 0 : static_cast<LResult>(window->text.size());
    }
    // Closing a window by default destroys it; a procedure that handles WM_CLOSE itself can keep
    // it.
    case kWmClose:
      DestroyWindow(hwnd);
      return 0;
    case kWmSetFont:
    case kWmSetIcon: {
      {
        std::lock_guard lock(State().mutex);
        WindowRecord* window = internal::FindWindowLocked(hwnd);
        if (window == nullptr) return 0;
        if (message == kWmSetFont) {
          // The font comes from wparam and the icon from lparam, so one icon is kept whatever icon
          // type wparam names.
          window->font = static_cast<HFont>(wparam);
        } else {
          window->icon = static_cast<std::uintptr_t>(lparam);
        }
      }
      internal::NotifyDriver(hwnd,
                             message == kWmSetFont ? WindowChange::kFont : WindowChange::kIcon);
      return 0;
    }
    case kWmGetFont:
    case kWmGetIcon: {
      std::lock_guard lock(State().mutex);
      WindowRecord* window = internal::FindWindowLocked(hwnd);
      if (window == nullptr) return 0;
      return message == kWmGetFont ? static_cast<LResult>(window->font)
                                   : static_cast<LResult>(window->icon);
    }
    case kWmSysCommand:
      // The low four bits of a system command are masked off, so any SC_CLOSE variant becomes
      // WM_CLOSE.
      if ((wparam & 0xFFF0) == kScClose) SendMessage(hwnd, kWmClose, 0, 0);
      return 0;
    case kWmImeChar: {
      // A double-byte character in the low 16 bits is split into two WM_CHAR messages, high byte
      // first; e.g. 0x1234 gives WM_CHAR 0x12 then 0x34, while a value up to 0xFF gives one
      // WM_CHAR.
      std::uint32_t character = static_cast<std::uint32_t>(wparam) & 0xFFFF;
      if (character > 0xFF) SendMessage(hwnd, kWmChar, character >> 8, lparam);
      SendMessage(hwnd, kWmChar, character & 0xFF, lparam);
      return 0;
    }
    case kWmDesktopFocus:
      SetFocus(hwnd);
      return 0;
    case kWmDesktopMoved:
      // wparam holds x and lparam y; only the position changes, keeping size, z-order and
      // activation.
      SetWindowPos(hwnd, kHwndTop, static_cast<int>(wparam), static_cast<int>(lparam), 0, 0,
                   kSwpNoSize | kSwpNoZOrder | kSwpNoActivate);
      return 0;
    default:
      return 0;
  }
}

bool SetWindowText(Hwnd hwnd, std::string_view text) {
  // The text is cut at the first NUL and copied so the message gets a terminated string.
  std::string copy(text.substr(0, text.find('\0')));
  return SendMessage(hwnd, kWmSetText, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::string GetWindowText(Hwnd hwnd) {
  // The buffer is sized from the reported length plus the terminator for WM_GETTEXT.
  LResult length = SendMessage(hwnd, kWmGetTextLength, 0, 0);
  if (length <= 0) return std::string();
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  LResult copied =
      SendMessage(hwnd, kWmGetText, buffer.size(), reinterpret_cast<LParam>(buffer.data()));
  // The result is clamped to [0, length], so a procedure reporting more than it copied cannot grow
  // the string past the buffer's content.
  buffer.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return buffer;
}

// Returns whatever the procedure answers, which is 0 for an invalid window.
int GetWindowTextLength(Hwnd hwnd) {
  return static_cast<int>(SendMessage(hwnd, kWmGetTextLength, 0, 0));
}

// Returns whether the window was visible before the call.
bool ShowWindow(Hwnd hwnd, int command) {
  bool valid;
  std::uint32_t style = StyleOf(hwnd, &valid);
  if (!valid) return false;
  bool was_visible = (style & kWsVisible) != 0;
  std::uint32_t set = kWsVisible;
  std::uint32_t clear = 0;
  switch (command) {
    case kSwHide:
      set = 0;
      clear = kWsVisible;
      break;
    // Minimising sets visible and minimised and clears maximised; maximising does the reverse.
    case kSwShowMinimized:
    case kSwMinimize:
    case kSwShowMinNoActive:
      set |= kWsMinimize;
      clear = kWsMaximize;
      break;
    case kSwShowMaximized:
      set |= kWsMaximize;
      clear = kWsMinimize;
      break;
    case kSwShowNormal:
    case kSwRestore:
      clear = kWsMinimize | kWsMaximize;
      break;
    case kSwShow:
    case kSwShowNa:
    case kSwShowNoActivate:
      break;
    default:
      // An unknown command changes nothing.
      return was_visible;
  }
  bool will_be_visible = (set & kWsVisible) != 0;
  // WM_SHOWWINDOW is sent before the style changes and only when visibility flips, with wparam set
  // to the new visibility.
  if (will_be_visible != was_visible) SendMessage(hwnd, kWmShowWindow, will_be_visible, 0);
  if (!UpdateStyle(hwnd, set, clear)) return was_visible;
  // Notifies on any change of style bits, so restoring a visible maximised window is reported even
  // though visibility is unchanged.
  if (((style & ~clear) | set) != style) internal::NotifyDriver(hwnd, WindowChange::kVisibility);
  return was_visible;
}

// A window counts as visible only if it and every ancestor have kWsVisible set.
bool IsWindowVisible(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  for (; window != nullptr; window = internal::FindWindowLocked(window->parent)) {
    if ((window->style & kWsVisible) == 0) return false;
  }
  return true;
}

// An invalid window reads as style 0, so it is never minimised here; the same holds for maximised
// below.
bool IsIconic(Hwnd hwnd) {
  bool valid;
  return (StyleOf(hwnd, &valid) & kWsMinimize) != 0;
}

bool IsZoomed(Hwnd hwnd) {
  bool valid;
  return (StyleOf(hwnd, &valid) & kWsMaximize) != 0;
}

// Returns whether the window was disabled before the call.
bool EnableWindow(Hwnd hwnd, bool enable) {
  bool valid;
  bool was_disabled = (StyleOf(hwnd, &valid) & kWsDisabled) != 0;
  // Does nothing when the window is already in the asked-for state: enable true with was_disabled
  // false, or enable false with was_disabled true.
  if (!valid || was_disabled != enable) return was_disabled;
  if (!UpdateStyle(hwnd, enable ? 0 : kWsDisabled, enable ? kWsDisabled : 0)) {
    return was_disabled;
  }
  // The style is changed before WM_ENABLE, so the procedure already sees the new state.
  SendMessage(hwnd, kWmEnable, enable, 0);
  internal::NotifyDriver(hwnd, WindowChange::kEnabled);
  return was_disabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
  bool valid;
  std::uint32_t style = StyleOf(hwnd, &valid);
  return valid && (style & kWsDisabled) == 0;
}

bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height) {
  // Moves and sizes the window while keeping its place in the z-order.
  return SetWindowPos(hwnd, kHwndTop, x, y, width, height, kSwpNoZOrder | kSwpNoActivate);
}

bool SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int width, int height,
                  std::uint32_t flags) {
  Rect old_rect;
  Rect new_rect;
  Size old_client;
  Size new_client;
  bool reordered = false;
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return false;
    old_rect = window->rect;
    old_client = ClientSizeLocked(*window);
    new_rect = old_rect;
    // A move keeps the old size; a resize then keeps the new top-left corner. Negative sizes are
    // clamped to 0.
    if ((flags & kSwpNoMove) == 0) {
      new_rect.right = x + old_rect.Width();
      new_rect.bottom = y + old_rect.Height();
      new_rect.left = x;
      new_rect.top = y;
    }
    if ((flags & kSwpNoSize) == 0) {
      new_rect.right = new_rect.left + std::max(0, width);
      new_rect.bottom = new_rect.top + std::max(0, height);
    }
    window->rect = new_rect;
    new_client = ClientSizeLocked(*window);
    if ((flags & kSwpNoZOrder) == 0) {
      WindowRecord* parent = internal::FindWindowLocked(window->parent);
      std::vector<Hwnd>& siblings = parent == nullptr ? State().top_levels : parent->children;
      // Topmost and non-topmost change the topmost bit only for a window with no parent record,
      // and are then placed like kHwndTop.
      if (insert_after == kHwndTopmost || insert_after == kHwndNoTopmost) {
        if (parent == nullptr) {
          window->ex_style = insert_after == kHwndTopmost ? window->ex_style | kWsExTopmost
                                                          : window->ex_style & ~kWsExTopmost;
        }
        insert_after = kHwndTop;
      }
      auto it = std::find(siblings.begin(), siblings.end(), hwnd);
      // Nothing is reordered when insert_after is the window itself or a handle that is not a
      // sibling.
      if (insert_after != hwnd &&
          (insert_after == kHwndTop || insert_after == kHwndBottom ||
           std::find(siblings.begin(), siblings.end(), insert_after) != siblings.end())) {
        std::vector<Hwnd> before = siblings;
        siblings.erase(it);
        if (insert_after == kHwndTop) {
          siblings.insert(siblings.begin(), hwnd);
        } else if (insert_after == kHwndBottom) {
          siblings.push_back(hwnd);
        } else {
          siblings.insert(std::find(siblings.begin(), siblings.end(), insert_after) + 1, hwnd);
        }
        // Compared with the old order so that a move to the place it already held is not reported.
        reordered = siblings != before;
      }
    }
  }
  bool moved = old_rect != new_rect;
  if (moved || reordered || (flags & kSwpFrameChanged) != 0) {
    // Sent when the rectangle changed, the order changed, or the frame was declared changed.
    SendMessage(hwnd, kWmWindowPosChanged, 0, 0);
  }
  if (old_rect.left != new_rect.left || old_rect.top != new_rect.top) {
    // Carries the record's new left and top in 16 bits each; e.g. x = -5 is sent as 0xFFFB and
    // reads back as -5 through a signed 16-bit cast.
    SendMessage(hwnd, kWmMove, 0,
                MakeLParam(static_cast<std::uint16_t>(new_rect.left),
                           static_cast<std::uint16_t>(new_rect.top)));
  }
  // Sent only when the client size changes, so a pure move gives WM_MOVE without WM_SIZE.
  if (old_client != new_client) {
    SendMessage(hwnd, kWmSize, 0,
                MakeLParam(static_cast<std::uint16_t>(new_client.width),
                           static_cast<std::uint16_t>(new_client.height)));
  }
  // Show and hide flags go through ShowWindow after the geometry messages, with its own messages
  // and notification.
  if ((flags & kSwpShowWindow) != 0) ShowWindow(hwnd, kSwShowNa);
  if ((flags & kSwpHideWindow) != 0) ShowWindow(hwnd, kSwHide);
  if (moved) internal::NotifyDriver(hwnd, WindowChange::kGeometry);
  if (reordered) internal::NotifyDriver(hwnd, WindowChange::kZOrder);
  if ((flags & kSwpFrameChanged) != 0) internal::NotifyDriver(hwnd, WindowChange::kStyle);
  return true;
}

Rect FrameInsets(std::uint32_t style, std::uint32_t ex_style) {
  // Classic desktop metrics: caption bar 19 (small caption 15), sizing frame 4, dialog frame
  // 3, thin border 1, sunken client edge 2, static edge 1, scroll bar 17.
  int edge = 0;
  // The frame kinds are exclusive, thick frame first, then dialog frame, then border; client and
  // static edges add to it. E.g. thick frame with client edge gives 6 on each side.
  if ((style & kWsThickFrame) != 0) {
    edge = 4;
  } else if ((style & kWsDlgFrame) != 0 || (ex_style & kWsExDlgModalFrame) != 0) {
    edge = 3;
  } else if ((style & kWsBorder) != 0) {
    edge = 1;
  }
  if ((ex_style & kWsExClientEdge) != 0) edge += 2;
  if ((ex_style & kWsExStaticEdge) != 0) edge += 1;
  Rect insets{edge, edge, edge, edge};
  // All bits of kWsCaption must be present; e.g. thick frame and caption give insets {4, 23, 4,
  // 4}.
  if ((style & kWsCaption) == kWsCaption) {
    insets.top += (ex_style & kWsExToolWindow) != 0 ? 15 : 19;
  }
  if ((style & kWsVScroll) != 0) insets.right += 17;
  if ((style & kWsHScroll) != 0) insets.bottom += 17;
  return insets;
}

void AdjustWindowRectEx(Rect* rect, std::uint32_t style, std::uint32_t ex_style) {
  // Scroll bars are left out, so for a window with scroll bars the client area ends up 17 smaller
  // than the asked-for rectangle. E.g. {0, 0, 100, 50} with a thick frame and caption becomes {-4,
  // -23, 104, 54}.
  Rect insets = FrameInsets(style & ~(kWsVScroll | kWsHScroll), ex_style);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
}

bool GetWindowRect(Hwnd hwnd, Rect* rect) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  // The stored rect is in parent client coordinates; adding the parent's client origin gives
  // screen coordinates.
  Point origin{window->rect.left, window->rect.top};
  if (WindowRecord* parent = internal::FindWindowLocked(window->parent)) {
    Point parent_origin = ClientOriginLocked(*parent);
    origin.x += parent_origin.x;
    origin.y += parent_origin.y;
  }
  *rect =
      Rect{origin.x, origin.y, origin.x + window->rect.Width(), origin.y + window->rect.Height()};
  return true;
}

// The client rectangle always starts at 0, 0.
bool GetClientRect(Hwnd hwnd, Rect* rect) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  Size size = ClientSizeLocked(*window);
  *rect = Rect{0, 0, size.width, size.height};
  return true;
}

// The point is offset in place and left unchanged when the window is invalid; ScreenToClient below
// does the reverse.
bool ClientToScreen(Hwnd hwnd, Point* point) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  Point origin = ClientOriginLocked(*window);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool ScreenToClient(Hwnd hwnd, Point* point) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  Point origin = ClientOriginLocked(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

// Takes ownership of the new data, null included; the old data is destroyed at the end of the
// function, after the lock is released.
bool SetWindowData(Hwnd hwnd, std::unique_ptr<WindowData> data) {
  std::unique_ptr<WindowData> old;
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return false;
    old = std::exchange(window->data, std::move(data));
  }
  return true;
}

// The pointer stays owned by the record and becomes invalid when the data is replaced or the
// window's record is removed.
WindowData* GetWindowData(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? nullptr : window->data.get();
}

ControlKind GetControlKind(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  // An invalid window reports the plain window kind.
  return window == nullptr ? ControlKind::kWindow : window->window_class->info.kind;
}

bool SetWindowColors(Hwnd hwnd, ColorRef text, ColorRef background) {
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return false;
    // Setting the same colors again succeeds without notifying the driver; SetWindowCursor does
    // the same for an unchanged cursor.
    if (window->text_color == text && window->background_color == background) return true;
    window->text_color = text;
    window->background_color = background;
  }
  internal::NotifyDriver(hwnd, WindowChange::kColors);
  return true;
}

bool GetWindowColors(Hwnd hwnd, ColorRef* text, ColorRef* background) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  if (window == nullptr) return false;
  *text = window->text_color;
  *background = window->background_color;
  return true;
}

bool SetWindowCursor(Hwnd hwnd, HCursor cursor) {
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return false;
    if (window->cursor == cursor) return true;
    window->cursor = cursor;
  }
  internal::NotifyDriver(hwnd, WindowChange::kCursor);
  return true;
}

HCursor GetWindowCursor(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? kNullCursor : window->cursor;
}

bool SetAccessibleName(Hwnd hwnd, std::string_view name) {
  {
    std::lock_guard lock(State().mutex);
    WindowRecord* window = internal::FindWindowLocked(hwnd);
    if (window == nullptr) return false;
    // The name is cut at the first NUL; unlike colors and cursor, every call notifies the driver.
    window->accessible_name = name.substr(0, name.find('\0'));
  }
  internal::NotifyDriver(hwnd, WindowChange::kAccessibleName);
  return true;
}

std::string GetAccessibleName(Hwnd hwnd) {
  std::lock_guard lock(State().mutex);
  WindowRecord* window = internal::FindWindowLocked(hwnd);
  return window == nullptr ? std::string() : window->accessible_name;
}

// Goes through WM_GETFONT so a procedure that answers it itself decides the font.
HFont GetWindowFont(Hwnd hwnd) { return static_cast<HFont>(SendMessage(hwnd, kWmGetFont, 0, 0)); }

}  // namespace quillan::platform
