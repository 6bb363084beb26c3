// The program's event procedure: the click event of the main window's toolbar, whose button
// index selects the operation (strengthen, encrypt, decrypt, copy, paste, exit), and the
// strength mode it keeps, the program's only state.
#ifndef QUILLAN_APP_TOOLBAR_HANDLER_H_
#define QUILLAN_APP_TOOLBAR_HANDLER_H_

#include <cstdint>

#include "runtime/program_record.h"

namespace quillan::app {

// Button indexes of the toolbar's click event.
inline constexpr std::int32_t kStrengthenButton = 1;
inline constexpr std::int32_t kEncryptButton = 3;
inline constexpr std::int32_t kDecryptButton = 4;
inline constexpr std::int32_t kCopyButton = 6;
inline constexpr std::int32_t kPasteButton = 7;
inline constexpr std::int32_t kExitButton = 9;

// The button state flags of toolbar button 1 after the last press of it: 2 (pressed) is the
// strengthened mode, anything else the normal one. 0 when the program starts.
inline constexpr std::int32_t kStrengthened = 2;
std::int32_t StrengthMode();
// Back to the state of a new process, for a process that runs the program more than once.
void ResetStrengthMode();

// Event 0 of 工具条1; one argument, the button's index.
void OnToolbarClick(runtime::EventCall* call);
// The window's event 0, which does nothing in this program.
void OnWindowCreated(runtime::EventCall* call);

}  // namespace quillan::app

#endif  // QUILLAN_APP_TOOLBAR_HANDLER_H_
