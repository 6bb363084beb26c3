// The compiled program's own record for the crypto library: three commands (hashbin,
// encodebin, decodebin, in that order) whose entries jump through the glue's slots, and the
// glue's notify function.
#ifndef QUILLAN_CRYPTOLIB_PROGRAM_LIBRARY_RECORD_H_
#define QUILLAN_CRYPTOLIB_PROGRAM_LIBRARY_RECORD_H_

#include "runtime/library.h"

namespace quillan::cryptolib {

// Indices of the program's three commands.
inline constexpr int kProgramHashBin = 0;
inline constexpr int kProgramEncodeBin = 1;
inline constexpr int kProgramDecodeBin = 2;

const runtime::LibraryRecord& CryptoProgramLibraryRecord();

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_PROGRAM_LIBRARY_RECORD_H_
