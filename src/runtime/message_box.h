// The runtime's message boxes: through RuntimeState::message_box when a test or front end
// installed one, otherwise the platform's message box without an owner window.
#ifndef QUILLAN_RUNTIME_MESSAGE_BOX_H_
#define QUILLAN_RUNTIME_MESSAGE_BOX_H_

#include <cstdint>

namespace quillan::runtime {

// Returns the platform's button id (IDOK 1, IDCANCEL 2, ...).
int ShowMessageBox(const char* text, const char* caption, std::uint32_t style);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_MESSAGE_BOX_H_
