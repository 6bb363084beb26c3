// The views of all windows the back end shows, by handle: makes the view that fits each
// window's kind, places children in their parents, keeps the children's stacking in the
// layer's z-order, and hands each change of a window to its view.
#ifndef QUILLAN_PLATFORM_GTK_VIEW_REGISTRY_H_
#define QUILLAN_PLATFORM_GTK_VIEW_REGISTRY_H_

#include <gtk/gtk.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/driver.h"
#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

class ViewRegistry final : public ViewHost {
 public:
  ViewRegistry(std::function<void()> beep, std::string desktop_font_family);
  ~ViewRegistry() override;
  ViewRegistry(const ViewRegistry&) = delete;
  ViewRegistry& operator=(const ViewRegistry&) = delete;

  // Shows a change of a window (on the GTK thread).
  void OnWindowChanged(Hwnd hwnd, WindowChange change);

  View* FindView(Hwnd hwnd) override;
  void Beep() override { beep_(); }
  const std::string& DesktopFontFamily() override { return desktop_font_family_; }

  // The GtkWindow of the window's top-level window, null when it has none.
  GtkWindow* GtkWindowOf(Hwnd hwnd);
  // The caret move of a multi-line edit box as its text view lays it out.
  std::optional<std::size_t> CaretAfterLineMove(Hwnd hwnd, std::size_t caret, int lines);

 private:
  void Show(Hwnd hwnd, WindowChange change);
  // Makes the view of a window (and of its ancestors and owner first, and of the children it
  // already has), null when the window is not shown (gone, or a child of a control).
  View* Create(Hwnd hwnd);
  void CreateChildren(Hwnd hwnd);
  // Destroys the view of a window and the views inside it.
  void DestroyTree(Hwnd hwnd);
  void Rebuild(Hwnd hwnd);
  // Children are stacked once GTK is idle, after a whole batch of creations.
  void ScheduleRestack(Hwnd parent);
  void RestackAll();
  void Restack(Hwnd parent);
  static gboolean OnRestackIdle(gpointer registry);

  std::function<void()> beep_;
  std::string desktop_font_family_;
  std::unordered_map<Hwnd, std::unique_ptr<View>> views_;
  std::unordered_map<Hwnd, Hwnd> parents_;  // kNullHwnd for a top-level window
  std::set<Hwnd> unstacked_;
  guint restack_source_ = 0;
  // Changes that arrive while another is being shown (a window procedure that the showing
  // ran changed something) wait for it to finish.
  int depth_ = 0;
  std::deque<std::pair<Hwnd, WindowChange>> deferred_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_VIEW_REGISTRY_H_
