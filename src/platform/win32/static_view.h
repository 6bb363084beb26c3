// The view of a STATIC control: a native STATIC window with the control's text, alignment
// and edges. Clicks go to the layer when the control asks for them (SS_NOTIFY); otherwise
// they pass through to the window below, as on the classic desktop.
#ifndef QUILLAN_PLATFORM_WIN32_STATIC_VIEW_H_
#define QUILLAN_PLATFORM_WIN32_STATIC_VIEW_H_

#include "platform/win32/gbk_text.h"
#include "platform/win32/view.h"

namespace quillan::platform::win32 {

class StaticView final : public View {
 public:
  StaticView(ViewHost& host, Hwnd hwnd, HWND parent);

 protected:
  void ApplyOwn(WindowChange change) override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void ApplyStyle();
  void ApplyText();
};

// Reports a native mouse button message of `native` to the layer window `target`, in its
// client coordinates (layer pixels). True when it was one.
bool ReportMouseButton(ViewHost& host, Hwnd target, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace quillan::platform::win32

#endif  // QUILLAN_PLATFORM_WIN32_STATIC_VIEW_H_
