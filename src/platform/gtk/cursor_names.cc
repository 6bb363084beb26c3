/*
 * Maps the layer's predefined cursor ids to CSS cursor names by a linear scan of a fourteen-entry
 * table, giving "default" for any id that is not listed.
 */
#include "platform/gtk/cursor_names.h"

#include <utility>

#include "platform/gdi.h"
#include "platform/window_class.h"

namespace quillan::platform::gtk {

const char* CursorNameOf(int cursor_id) {
  static constexpr std::pair<int, const char*> kNames[] = {
      {kIdcArrow, "default"},        {kIdcIBeam, "text"},       {kIdcWait, "wait"},
      {kIdcCross, "crosshair"},      {kIdcUpArrow, "n-resize"}, {kIdcSizeNwse, "nwse-resize"},
      {kIdcSizeNesw, "nesw-resize"}, {kIdcSizeWe, "ew-resize"}, {kIdcSizeNs, "ns-resize"},
      {kIdcSizeAll, "move"},         {kIdcNo, "not-allowed"},   {kIdcHand, "pointer"},
      {kIdcAppStarting, "progress"}, {kIdcHelp, "help"},
  };
  // The first matching id wins; the ids in the table are distinct constants.
  for (const auto& [id, name] : kNames) {
    if (id == cursor_id) return name;
  }
  return "default";
}

}  // namespace quillan::platform::gtk
