// The view of a STATIC control: a GtkLabel in a GtkFrame, whose shadow shows the sunken and
// etched styles.
#ifndef QUILLAN_PLATFORM_GTK_STATIC_VIEW_H_
#define QUILLAN_PLATFORM_GTK_STATIC_VIEW_H_

#include <string>
#include <string_view>

#include "platform/gtk/view.h"

namespace quillan::platform::gtk {

// A static's text as it shows: without SS_NOPREFIX a single '&' marks the next character as
// the mnemonic and is not shown, "&&" shows one '&'.
std::string ShownStaticText(std::string_view text, bool no_prefix);

class StaticView final : public View {
 public:
  StaticView(ViewHost& host, Hwnd hwnd);

 protected:
  void ApplyOwn(WindowChange change) override;

 private:
  void ApplyStyle();
  void ApplyText();
  // As many lines as the rectangle holds in the label's font; more text ends in "…", so that
  // the label keeps to its rectangle as the classic one (which clips) does.
  void FitLines();
  static void OnStyleUpdated(GtkWidget* label, gpointer view);

  GtkWidget* frame_;
  GtkWidget* label_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_STATIC_VIEW_H_
