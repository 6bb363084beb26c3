// Message boxes on the desktop: a modal GtkMessageDialog with the Chinese desktop's button
// labels, answering with the layer's button ids.
#ifndef QUILLAN_PLATFORM_GTK_MESSAGE_BOX_DIALOG_H_
#define QUILLAN_PLATFORM_GTK_MESSAGE_BOX_DIALOG_H_

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>

#include "platform/driver.h"

namespace quillan::platform::gtk {

// The label (UTF-8) of a button id: 确定, 取消, 中止, 重试, 忽略, 是, 否, 重试, 继续.
const char* MessageBoxButtonLabel(int button_id);

// What closing the box without pressing a button answers: Cancel when the box has it, the
// only button of a one-button box. Nothing for a box of several buttons without Cancel,
// which cannot be closed that way.
std::optional<int> MessageBoxCloseAnswer(std::uint32_t flags);

// The dialog's kind of message (its icon) for the flags' icon bits.
GtkMessageType MessageTypeOf(std::uint32_t flags);

// Shows the box modal to `parent` (may be null) and returns the button id pressed. A box
// whose dialog goes away without an answer returns its default button.
int RunMessageBoxDialog(GtkWindow* parent, const MessageBoxRequest& request);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_MESSAGE_BOX_DIALOG_H_
