// Where the scheme's routines run when a host program (quillan-cli, an embedder, a test)
// calls them: in the tool's own runtime when that runs on the calling thread, otherwise in
// one runtime of the program that the process keeps for them on a thread of its own.
//
// That runtime comes up once, without a window and without moving into the program's
// directory, and serves every caller in turn, so any number of threads may call at once.
// A runtime error inside it (memory exhausted, a value over the block limit) shuts it down
// and reaches the caller as a SchemeError; the next call brings a fresh one up.
#ifndef QUILLAN_APP_SCHEME_SESSION_H_
#define QUILLAN_APP_SCHEME_SESSION_H_

#include <cstddef>
#include <functional>
#include <string>

namespace quillan::app {

// Runs `routines` inside a runtime of the program and returns what they return. Exceptions
// they throw reach the caller; memory exhaustion as a SchemeError.
std::string RunInSchemeRuntime(const std::function<std::string()>& routines);

// The block limit of the scheme's own runtime from the next call on, so that a test can
// reach it with small texts. The runtime's own limit is 2 GiB - 1.
void SetSchemeBlockLimitForTesting(std::size_t max_block);

}  // namespace quillan::app

#endif  // QUILLAN_APP_SCHEME_SESSION_H_
