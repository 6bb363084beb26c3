// The crypto library's 18 command entries (index = command number): each reads its
// argument records by position, calls the C++ API and builds its result record.
#ifndef QUILLAN_CRYPTOLIB_COMMAND_ENTRIES_H_
#define QUILLAN_CRYPTOLIB_COMMAND_ENTRIES_H_

#include "cryptolib/library_texts.h"
#include "runtime/library.h"

namespace quillan::cryptolib {

extern const runtime::CommandEntry kCommandEntries[kCommandCount];

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_COMMAND_ENTRIES_H_
