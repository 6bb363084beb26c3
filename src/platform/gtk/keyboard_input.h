// The keyboard of a top-level window. Every key press and release goes to the layer (to its
// focus window, or the top-level window itself), so that the widgets never edit by
// themselves; characters come from the desktop through an input method first and reach the
// layer as kWmImeChar/WM_CHAR after the key's WM_KEYDOWN. A character that GBK cannot hold
// is refused with the warning sound, and nothing of that key reaches the layer.
#ifndef QUILLAN_PLATFORM_GTK_KEYBOARD_INPUT_H_
#define QUILLAN_PLATFORM_GTK_KEYBOARD_INPUT_H_

#include <gtk/gtk.h>

#include <map>
#include <set>
#include <string>

#include "platform/gtk/signal_connections.h"
#include "platform/gtk/view.h"
#include "platform/types.h"

namespace quillan::platform::gtk {

class KeyboardInput {
 public:
  KeyboardInput(ViewHost& host, Hwnd top_level, GtkWindow* window);
  ~KeyboardInput();
  KeyboardInput(const KeyboardInput&) = delete;
  KeyboardInput& operator=(const KeyboardInput&) = delete;

 private:
  // Where keys go: the layer's focus window when it is in this top-level window.
  Hwnd Target() const;
  void OnKey(GdkEventKey* event);
  // Posts the characters of `text`; false (and nothing posted) when GBK cannot hold one.
  bool PostCharacters(Hwnd target, const std::string& text);
  void ReleaseKeysDown();
  // Tells the input method where the caret is, so that its candidate window opens there.
  void ShowCaretToInputMethod();

  static gboolean OnKeyEvent(GtkWidget* widget, GdkEventKey* event, gpointer input);
  static gboolean OnFocusChange(GtkWidget* widget, GdkEventFocus* event, gpointer input);
  static void OnRealize(GtkWidget* widget, gpointer input);
  static void OnUnrealize(GtkWidget* widget, gpointer input);
  static void OnCommit(GtkIMContext* context, gchar* text, gpointer input);

  ViewHost& host_;
  const Hwnd top_level_;
  GtkWindow* window_;
  GtkIMContext* input_method_;
  // Characters the input method commits while it filters a key press.
  bool filtering_ = false;
  std::string committed_;
  // Keys down now (hardware key codes) with the virtual key and the window they went to: for
  // the lparam's previous-state bit, and to let them go when the window loses the focus, so
  // that the layer does not keep Shift or Control down for good.
  struct KeyDown {
    std::uint32_t virtual_key;
    bool system;
    Hwnd target;
  };
  std::map<std::uint16_t, KeyDown> keys_down_;
  // Keys whose press was refused: their release is not reported either.
  std::set<std::uint16_t> refused_keys_;
  SignalConnections signals_;
};

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_KEYBOARD_INPUT_H_
