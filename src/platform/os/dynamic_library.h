// Loading the system's shared libraries (shared objects, DLLs) for the runtime's external
// commands.
#ifndef QUILLAN_PLATFORM_OS_DYNAMIC_LIBRARY_H_
#define QUILLAN_PLATFORM_OS_DYNAMIC_LIBRARY_H_

#include <span>
#include <string>

namespace quillan::os {

using ModuleHandle = void*;

// Loads the library at path (a runtime text: GBK bytes, which Windows takes as its own code
// page and other systems as the file name's bytes); null when it cannot be loaded.
ModuleHandle LoadModule(const std::string& path);
void UnloadModule(ModuleHandle module);

// The routine that module exports under name, or null. "#n" names the export with ordinal n
// where the system has ordinals (Windows); elsewhere such a name never resolves.
void* FindExport(ModuleHandle module, const std::string& name);

// The system's standard libraries, searched in this order for a command that names no file.
std::span<const char* const> SystemModules();

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_DYNAMIC_LIBRARY_H_
