// The glue between the runtime and the crypto library: it brings the library up on the
// first notification, copies the library's command entry table into jump slots, forwards
// every notification, and finalises the library after the shutdown notification of the last
// runtime that started (a process may run more than one, each on its own thread). The
// program's own record for the library (program_library_record.h) reaches the commands
// through these slots.
#ifndef QUILLAN_CRYPTOLIB_GLUE_H_
#define QUILLAN_CRYPTOLIB_GLUE_H_

#include <cstdint>

#include "cryptolib/library_texts.h"
#include "runtime/library.h"

namespace quillan::cryptolib {

// The notify function registered for the crypto library in the program's record.
std::int32_t GlueNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);

// The kCommandCount jump slots; all null until the first notification.
const runtime::CommandEntry* JumpSlots();

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_GLUE_H_
