/*
 * Shows a layer message box request as a modal GtkMessageDialog and returns the id of the button
 * chosen. The flags give the buttons, the default button and the icon through the layer's
 * message_box helpers. MessageBoxCloseAnswer decides whether the window may be closed and what
 * closing means. The text and caption arrive in GBK and are converted to UTF-8 for GTK.
 */
#include "platform/gtk/message_box_dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "platform/message_box.h"

namespace quillan::platform::gtk {

const char* MessageBoxButtonLabel(int button_id) {
  static constexpr std::pair<int, const char*> kLabels[] = {
      {kIdOk, "确定"},    {kIdCancel, "取消"},   {kIdAbort, "中止"},
      {kIdRetry, "重试"}, {kIdIgnore, "忽略"},   {kIdYes, "是"},
      {kIdNo, "否"},      {kIdTryAgain, "重试"}, {kIdContinue, "继续"},
  };
  for (const auto& [id, label] : kLabels) {
    if (id == button_id) return label;
  }
  // Any id not in the table gets the same label as kIdOk.
  return "确定";
}

std::optional<int> MessageBoxCloseAnswer(std::uint32_t flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // Closing the window answers Cancel when there is a Cancel button, or the only button when there
  // is one. Otherwise it gives no answer, and the close button is removed.
  if (std::find(buttons.begin(), buttons.end(), kIdCancel) != buttons.end()) return kIdCancel;
  if (buttons.size() == 1) return buttons.front();
  return std::nullopt;
}

GtkMessageType MessageTypeOf(std::uint32_t flags) {
  switch (flags & kMbIconMask) {
    case kMbIconHand:
      return GTK_MESSAGE_ERROR;
    case kMbIconQuestion:
      return GTK_MESSAGE_QUESTION;
    case kMbIconExclamation:
      return GTK_MESSAGE_WARNING;
    case kMbIconAsterisk:
      return GTK_MESSAGE_INFO;
    default:
      // Flags without one of the four icons give a dialog with no icon.
      return GTK_MESSAGE_OTHER;
  }
}

int RunMessageBoxDialog(GtkWindow* parent, const MessageBoxRequest& request) {
  const std::string text = GbkToUtf8(request.text).utf8;
  const std::string caption = GbkToUtf8(request.caption).utf8;
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      MessageTypeOf(request.flags), GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  if (parent == nullptr) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  for (int button : MessageBoxButtons(request.flags)) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), MessageBoxButtonLabel(button), button);
  }
  const int default_button = MessageBoxDefaultButton(request.flags);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), default_button);
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), default_button)) {
    gtk_widget_grab_focus(button);
  }
  const std::optional<int> close_answer = MessageBoxCloseAnswer(request.flags);
  gtk_window_set_deletable(GTK_WINDOW(dialog), close_answer.has_value());

  // The dialog may be destroyed under us (its parent went away): keep it alive to the end.
  g_object_ref(dialog);
  int answer = default_button;
  for (;;) {
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    // GTK's own responses are negative, so a positive response is the id of the button pressed.
    if (response > 0) {
      answer = response;
      break;
    }
    // If the dialog is destroyed without an answer, the default button is returned.
    if (response == GTK_RESPONSE_NONE) break;  // destroyed without an answer
    // Escape or the window manager's close button.
    if (close_answer) {
      answer = *close_answer;
      break;
    }
  }
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return answer;
}

}  // namespace quillan::platform::gtk
