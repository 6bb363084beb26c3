// External-library commands: routines exported by other shared objects, declared by the
// program record and resolved on first call.
#ifndef QUILLAN_RUNTIME_EXTERNAL_COMMANDS_H_
#define QUILLAN_RUNTIME_EXTERNAL_COMMANDS_H_

#include <cstdint>

namespace quillan::runtime {

// The routine of external command `index`, loading and caching its module on first use.
// A routine that cannot be found is a runtime error ("无法找到指定DLL库文件...").
void* ResolveExternalCommand(std::int32_t index);

// Releases every loaded module and empties the tables (shutdown).
void ReleaseExternalCommands();

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_EXTERNAL_COMMANDS_H_
