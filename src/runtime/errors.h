// Runtime errors: the report that shows a message box and ends the process with exit code
// -1. Messages are GBK texts.
#ifndef QUILLAN_RUNTIME_ERRORS_H_
#define QUILLAN_RUNTIME_ERRORS_H_

#include <cstdint>
#include <string>

namespace quillan::runtime {

inline constexpr std::int32_t kRuntimeErrorExitCode = -1;

// Messages raised with error code 0 (GBK).
extern const char kMsgAllocationFailed[];  // format with the byte count
extern const char kMsgFormResourceBad[];
extern const char kMsgStartWindowFailed[];
extern const char kMsgWindowNotLoaded[];
extern const char kMsgComponentWindowMissing[];
extern const char kMsgEventWindowMissing[];
extern const char kMsgEventUnitMissing[];
extern const char kMsgExportMissing[];        // format with file name, export name
extern const char kMsgSystemExportMissing[];  // format with export name
extern const char kMsgRemainderByZero[];
extern const char kMsgBadDataType[];

// The message of error code 1 to 11, or "" for any other code.
const char* ErrorCodeMessage(std::int32_t code);

// The report text for (message, code), exactly as the message box shows it.
std::string RuntimeErrorText(const char* message, std::int32_t code);

// Reports a runtime error: suspends events, calls the installed error handler (once, not
// from inside itself), shows the report, drops the end routine and runs the exit service
// with -1. Never returns.
[[noreturn]] void RuntimeError(const char* message, std::int32_t code = 0);
// The error service: the message of code 1 to 11, reported with that code.
[[noreturn]] void RuntimeErrorByCode(std::int32_t code);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_ERRORS_H_
