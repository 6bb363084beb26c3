// The standard controls' classes (EDIT, COMBOBOX, STATIC, ToolbarWindow32, msctls_updown32) are
// part of every process, as in Win32: they are in the class table from the moment the layer's
// state exists, so that CreateWindowEx and GetClassInfo (for superclassing) find them without
// any set-up call.
#ifndef QUILLAN_PLATFORM_CONTROLS_STANDARD_CONTROLS_H_
#define QUILLAN_PLATFORM_CONTROLS_STANDARD_CONTROLS_H_

namespace quillan::platform::internal {

struct LayerState;

// Adds the classes to a state that is being built (nobody else sees it yet; no lock).
void AddStandardControlClasses(LayerState& state);

}  // namespace quillan::platform::internal

#endif  // QUILLAN_PLATFORM_CONTROLS_STANDARD_CONTROLS_H_
