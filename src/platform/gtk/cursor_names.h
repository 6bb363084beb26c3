// The desktop's names (CSS cursor names, as gdk_cursor_new_from_name takes them) of the
// layer's predefined cursors.
#ifndef QUILLAN_PLATFORM_GTK_CURSOR_NAMES_H_
#define QUILLAN_PLATFORM_GTK_CURSOR_NAMES_H_

namespace quillan::platform::gtk {

// The name of a predefined cursor id (kIdcArrow, kIdcIBeam, ...); "default" for any other.
const char* CursorNameOf(int cursor_id);

}  // namespace quillan::platform::gtk

#endif  // QUILLAN_PLATFORM_GTK_CURSOR_NAMES_H_
