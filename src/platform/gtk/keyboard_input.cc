/*
 * Turns the GDK key events and input-method commits of one top-level GtkWindow into the layer's
 * key and character messages. OnKey handles every press and release. It first lets the input
 * method filter the event, while filtering_ collects any text the method commits during the
 * filter. It then posts WM_KEYDOWN/WM_SYSKEYDOWN followed by the character messages, or a key-up.
 * keys_down_ remembers each key that has been posted as down, so that an autorepeat press sets the
 * previous-state bit and a focus loss can post the missing releases. refused_keys_ keeps the
 * release of a refused press from being posted. The input method's client window follows the
 * realize and unrealize of the top-level window.
 */
#include "platform/gtk/keyboard_input.h"

#include <optional>
#include <vector>

#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gtk/char_messages.h"
#include "platform/gtk/edit_view.h"
#include "platform/gtk/key_mapping.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace quillan::platform::gtk {
namespace {

// The key's value without Shift (and without the other modifiers but Num Lock), so that
// Shift+1 is the key '1' and the keypad follows Num Lock, as the classic desktop names keys.
unsigned BaseKeyval(const GdkEventKey* event) {
  // Only the Num Lock modifier is kept, so Shift, Control and Alt do not change the key value.
  // When the translation fails, the event's own key value is used instead.
  guint keyval = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  const auto state = static_cast<GdkModifierType>(event->state & GDK_MOD2_MASK);
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, state, event->group,
                                          &keyval, nullptr, nullptr, nullptr)) {
    return keyval;
  }
  return event->keyval;
}

// Pressing Alt itself may not show the Alt modifier in the event state, so the key value also
// counts. That way the Alt key's own press and release are system keys too.
bool IsAltKey(unsigned keyval) {
  return keyval == GDK_KEY_Alt_L || keyval == GDK_KEY_Alt_R || keyval == GDK_KEY_Meta_L ||
         keyval == GDK_KEY_Meta_R;
}

}  // namespace

KeyboardInput::KeyboardInput(ViewHost& host, Hwnd top_level, GtkWindow* window)
    : host_(host),
      top_level_(top_level),
      window_(window),
      input_method_(gtk_im_multicontext_new()) {
  // The boxes show only the layer's text, so a word being composed is shown by the input
  // method itself, beside the caret.
  gtk_im_context_set_use_preedit(input_method_, FALSE);
  // The top-level window must ask for key and focus events, since every key is taken at its level.
  gtk_widget_add_events(GTK_WIDGET(window),
                        GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  signals_.Connect(window, "key-press-event", G_CALLBACK(OnKeyEvent), this);
  signals_.Connect(window, "key-release-event", G_CALLBACK(OnKeyEvent), this);
  signals_.Connect(window, "focus-in-event", G_CALLBACK(OnFocusChange), this);
  signals_.Connect(window, "focus-out-event", G_CALLBACK(OnFocusChange), this);
  // Connected after the default handler, so that the GdkWindow exists when the input method is
  // given it.
  signals_.Connect(window, "realize", G_CALLBACK(OnRealize), this, /*after=*/true);
  signals_.Connect(window, "unrealize", G_CALLBACK(OnUnrealize), this);
  signals_.Connect(input_method_, "commit", G_CALLBACK(OnCommit), this);
  // A window that is already realized will not emit "realize" again, so the client window is set
  // now.
  if (gtk_widget_get_realized(GTK_WIDGET(window))) OnRealize(GTK_WIDGET(window), this);
}

KeyboardInput::~KeyboardInput() {
  // Disconnected first, so that no GTK signal reaches this object while the input method is being
  // torn down.
  signals_.DisconnectAll();
  gtk_im_context_set_client_window(input_method_, nullptr);
  g_object_unref(input_method_);
}

Hwnd KeyboardInput::Target() const {
  const Hwnd focus = GetFocus();
  // A focus window outside this top-level window, or no focus at all, sends keys to the top-level
  // window itself.
  if (focus != kNullHwnd && (focus == top_level_ || IsChild(top_level_, focus))) return focus;
  return top_level_;
}

gboolean KeyboardInput::OnKeyEvent(GtkWidget*, GdkEventKey* event, gpointer input) {
  static_cast<KeyboardInput*>(input)->OnKey(event);
  // Handled: the widgets inside never see a key.
  return TRUE;
}

void KeyboardInput::OnKey(GdkEventKey* event) {
  const bool press = event->type == GDK_KEY_PRESS;
  const std::uint16_t keycode = event->hardware_keycode;
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  const bool alt = (event->state & GDK_MOD1_MASK) != 0 || IsAltKey(event->keyval);
  // Alt combinations are system keys, unless Control is held too (AltGr).
  const bool system = alt && !control;
  std::uint32_t virtual_key = VirtualKeyOfKeyval(BaseKeyval(event));
  // Falls back to the shifted key value when the base key value has no virtual key.
  if (virtual_key == 0) virtual_key = VirtualKeyOfKeyval(event->keyval);
  const Hwnd target = Target();

  if (press) ShowCaretToInputMethod();
  // While this flag is set, OnCommit only appends to committed_. Commits made during this filter
  // then belong to this key and are posted after its key-down.
  filtering_ = true;
  committed_.clear();
  const bool consumed = gtk_im_context_filter_keypress(input_method_, event) != FALSE;
  filtering_ = false;

  if (!press) {
    const bool was_down = keys_down_.erase(keycode) > 0;
    // A refused press, or a key with no virtual key, was never posted as down, so no key-up is
    // posted for it.
    if (refused_keys_.erase(keycode) > 0 || virtual_key == 0) return;
    PostInput(target, system ? kWmSysKeyUp : kWmKeyUp, virtual_key,
              KeyLParam(keycode, /*release=*/true, was_down));
    return;
  }

  std::string text = committed_;
  // When the input method left the key alone, the key's own character is used. This is skipped
  // with Control or Alt, which make no character. gdk_keyval_to_unicode gives 0 for keys without a
  // character, which the next test drops along with the other control characters and DEL.
  if (!consumed && !control && !alt) {
    const gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (character >= 0x20 && character != 0x7F) {
      // Zeroed because g_unichar_to_utf8 writes at most six bytes and no terminator.
      char utf8[8] = {};
      g_unichar_to_utf8(character, utf8);
      text = utf8;
    }
  }
  std::optional<std::vector<CharMessage>> characters;
  if (!text.empty()) {
    characters = CharMessagesOf(text);
    // CharMessagesOf gives nullopt when GBK cannot hold a character. The whole key is then
    // dropped: no key-down is posted, and the key is not put in keys_down_, so its release is
    // swallowed too.
    if (!characters) {
      host_.Beep();
      refused_keys_.insert(keycode);
      return;
    }
  }
  // The desktop made the character (or is composing one): the layer must not make its own.
  const bool delivered = consumed || !text.empty();
  // A key that made a character but has no virtual key of its own is still posted, as
  // kVkProcessKey.
  if (virtual_key == 0 && delivered) virtual_key = kVkProcessKey;
  // Read before the map is updated, so a first press is "not down" and an autorepeat press is
  // "down".
  const bool was_down = keys_down_.contains(keycode);
  if (virtual_key != 0) keys_down_[keycode] = KeyDown{virtual_key, system, target};
  if (virtual_key != 0) {
    PostInput(
        target, system ? kWmSysKeyDown : kWmKeyDown, virtual_key,
        KeyLParam(keycode, /*release=*/false, was_down) | (delivered ? kKeyCharDelivered : 0));
  }
  if (characters) {
    for (const CharMessage& message : *characters) {
      // Character messages go after the key-down, each with lparam 1.
      PostInput(target, message.message, message.wparam, 1);
    }
  }
  // Shift+F10 and the Menu key open a box's context menu, as the right button does, below
  // the caret. The layer hears the key as well.
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  const unsigned base = BaseKeyval(event);
  const bool menu_key = (base == GDK_KEY_F10 && shift && !control && !alt) ||
                        (base == GDK_KEY_Menu && !shift && !control && !alt);
  // The popup opens only on the first press, not on autorepeat.
  if (menu_key && !was_down) {
    if (auto* edit = dynamic_cast<EditView*>(host_.FindView(target))) edit->PopupContextMenu();
  }
}

bool KeyboardInput::PostCharacters(Hwnd target, const std::string& text) {
  std::optional<std::vector<CharMessage>> characters = CharMessagesOf(text);
  // CharMessagesOf checks the whole text before anything is posted, so a refused text posts
  // nothing.
  if (!characters) return false;
  for (const CharMessage& message : *characters) {
    PostInput(target, message.message, message.wparam, 1);
  }
  return true;
}

void KeyboardInput::ShowCaretToInputMethod() {
  GtkWidget* focus = gtk_window_get_focus(window_);
  if (focus == nullptr || !gtk_widget_get_realized(focus)) return;
  // Without a text view, the caret is taken as a one-pixel column, the widget's full height, at
  // its left edge.
  GdkRectangle caret{0, 0, 1, gtk_widget_get_allocated_height(focus)};
  if (GTK_IS_TEXT_VIEW(focus)) {
    GtkTextView* view = GTK_TEXT_VIEW(focus);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextIter insert;
    gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
    gtk_text_view_get_iter_location(view, &insert, &caret);
    // The insert mark's location is in buffer coordinates. It is moved to widget coordinates
    // before the translation into the top-level window's coordinates below.
    gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, caret.x, caret.y, &caret.x,
                                          &caret.y);
  }
  int x = 0;
  int y = 0;
  // The input method's client window is the top-level window's GdkWindow, so the rectangle must be
  // in its coordinates. If the translation fails, the previous location is left as it is.
  if (!gtk_widget_translate_coordinates(focus, GTK_WIDGET(window_), caret.x, caret.y, &x, &y)) {
    return;
  }
  caret.x = x;
  caret.y = y;
  gtk_im_context_set_cursor_location(input_method_, &caret);
}

void KeyboardInput::ReleaseKeysDown() {
  // Their releases will go to another window: the layer hears of them now.
  for (const auto& [keycode, key] : keys_down_) {
    // Each key-up goes to the window that got the key-down, even if the layer's focus has moved
    // since, and always with the previous-state bit set.
    PostInput(key.target, key.system ? kWmSysKeyUp : kWmKeyUp, key.virtual_key,
              KeyLParam(keycode, /*release=*/true, /*was_down=*/true));
  }
  keys_down_.clear();
  // Refused keys are forgotten too, since their releases will not come to this window.
  refused_keys_.clear();
}

void KeyboardInput::OnCommit(GtkIMContext*, gchar* text, gpointer input) {
  auto* self = static_cast<KeyboardInput*>(input);
  if (self->filtering_) {
    self->committed_ += text;
    return;
  }
  // A commit of its own (an input method that composes over several keys).
  if (!self->PostCharacters(self->Target(), text)) self->host_.Beep();
}

gboolean KeyboardInput::OnFocusChange(GtkWidget*, GdkEventFocus* event, gpointer input) {
  auto* self = static_cast<KeyboardInput*>(input);
  if (event->in) {
    gtk_im_context_focus_in(self->input_method_);
  } else {
    gtk_im_context_focus_out(self->input_method_);
    // Any word being composed is dropped, so it does not come back committed into another window.
    gtk_im_context_reset(self->input_method_);
    self->ReleaseKeysDown();
  }
  // FALSE lets GTK run its own focus handling as well.
  return FALSE;
}

void KeyboardInput::OnRealize(GtkWidget* widget, gpointer input) {
  gtk_im_context_set_client_window(static_cast<KeyboardInput*>(input)->input_method_,
                                   gtk_widget_get_window(widget));
}

void KeyboardInput::OnUnrealize(GtkWidget*, gpointer input) {
  // The GdkWindow is going away, so the input method is detached from it.
  gtk_im_context_set_client_window(static_cast<KeyboardInput*>(input)->input_method_, nullptr);
}

}  // namespace quillan::platform::gtk
