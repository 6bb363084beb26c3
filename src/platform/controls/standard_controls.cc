/*
 * Puts each standard control class into the class table under its lower-cased name and advances
 * the atom counter once per class.
 */
#include "platform/controls/standard_controls.h"

#include <memory>
#include <utility>

#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/static_control.h"
#include "platform/controls/toolbar_control.h"
#include "platform/controls/updown_control.h"
#include "platform/layer_state.h"

namespace quillan::platform::internal {

void AddStandardControlClasses(LayerState& state) {
  for (WindowClass info : {EditControlClass(), ComboBoxControlClass(), StaticControlClass(),
                           ToolbarControlClass(), UpDownControlClass()}) {
    auto record = std::make_unique<ClassRecord>();
    // The key is taken before `info` is moved into the record, which would leave class_name empty.
    std::string key = LowerAscii(info.class_name);
    record->info = std::move(info);
    state.classes.emplace(std::move(key), std::move(record));
    ++state.next_atom;
  }
}

}  // namespace quillan::platform::internal
