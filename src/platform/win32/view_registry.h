// The views of all windows the back end shows, by layer handle and by native handle: makes
// the view that fits each window's kind inside its parent's native window, keeps the native
// children's stacking in the layer's z-order, and hands each change of a window to its view.
// It is also what the views ask of the back end (ViewHost): fonts, the keyboard, scaling.
#ifndef QUILLAN_PLATFORM_WIN32_VIEW_REGISTRY_H_
#define QUILLAN_PLATFORM_WIN32_VIEW_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/driver.h"
#include "platform/win32/keyboard_input.h"
#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class ViewRegistry final : public ViewHost {
 public:
  // `system_dpi`: the screen's pixels per inch, for the screen as a whole and for windows
  // until they know their own; the layer works at 96.
  ViewRegistry(std::function<void()> beep, int system_dpi);
  ~ViewRegistry() override;
  ViewRegistry(const ViewRegistry&) = delete;
  ViewRegistry& operator=(const ViewRegistry&) = delete;

  // Shows a change of a window (on the thread of the native windows).
  void OnWindowChanged(Hwnd hwnd, WindowChange change);

  View* FindView(Hwnd hwnd) override;
  View* FindNativeView(HWND native) override;
  void Beep() override { beep_(); }
  HFONT NativeFont(HFont font, int dpi) override;
  int DpiOf(Hwnd hwnd) const override;
  void OnDpiChanged(Hwnd top_level, int dpi) override;
  bool OnKeyboardMessage(Hwnd top_level, HWND native, UINT message, WPARAM wparam,
                         LPARAM lparam) override;
  void ReleaseKeys() override { keyboard_.ReleaseKeys(); }
  void OnFocusReported(Hwnd hwnd) override { reported_focus_ = hwnd; }

  // Layer pixels to native pixels of the screen as a whole (its size, the pointer), and back.
  int ToNative(int layer_pixels) const;
  int ToLayer(int native_pixels) const;

  KeyboardInput& keyboard() { return keyboard_; }
  // The native window of the window's top-level window, null when it has none.
  HWND NativeTopLevelOf(Hwnd hwnd);
  // The caret move of a multi-line edit box as its native box lays it out.
  std::optional<std::size_t> CaretAfterLineMove(Hwnd hwnd, std::size_t caret, int lines);

 private:
  void Show(Hwnd hwnd, WindowChange change);
  // Makes the view of a window (and of its ancestors and owner first, and of the children it
  // already has); null when the window is not shown (gone, or a child of a control).
  View* Create(Hwnd hwnd);
  void CreateChildren(Hwnd hwnd);
  void DestroyTree(Hwnd hwnd);
  void Rebuild(Hwnd hwnd);
  // Puts the native children of `parent` in the layer's z-order.
  void Restack(Hwnd parent);
  // Where keys of the top-level window go: the focus the user gave last, until the layer has
  // taken it, else the layer's focus window when it is in that window, else the window itself.
  Hwnd KeyTarget(Hwnd top_level) const;

  std::function<void()> beep_;
  const int system_dpi_;
  KeyboardInput keyboard_;
  std::unordered_map<Hwnd, std::unique_ptr<View>> views_;
  std::unordered_map<HWND, View*> natives_;
  std::unordered_map<Hwnd, Hwnd> parents_;  // kNullHwnd for a top-level window
  std::unordered_map<Hwnd, int> dpis_;      // of the top-level windows
  // Native fonts by layer font and pixels per inch; the desktop's font by pixels per inch.
  std::unordered_map<std::uint64_t, HFONT> fonts_;
  std::unordered_map<int, HFONT> default_fonts_;
  Hwnd reported_focus_ = kNullHwnd;
  // Changes that arrive while another is being shown (a window procedure that the showing
  // ran changed something) wait for it to finish.
  int depth_ = 0;
  std::deque<std::pair<Hwnd, WindowChange>> deferred_;
};

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_VIEW_REGISTRY_H_
