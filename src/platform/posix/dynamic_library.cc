/*
 * Thin wrappers over the dl* calls: LoadModule binds every symbol at load time without offering
 * them to libraries loaded later, FindExport looks a name up in a handle LoadModule returned, and
 * UnloadModule releases that handle.
 */
#include "platform/os/dynamic_library.h"

#include <dlfcn.h>

namespace quillan::os {

namespace {

constexpr const char* kSystemModules[] = {"libc.so.6", "libm.so.6", "libdl.so.2",
                                          "libpthread.so.0", "librt.so.1"};

}  // namespace

ModuleHandle LoadModule(const std::string& path) {
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void UnloadModule(ModuleHandle module) {
  if (module != nullptr) dlclose(module);
}

void* FindExport(ModuleHandle module, const std::string& name) {
  // Shared objects have no export ordinals.
  if (module == nullptr || name.empty() || name[0] == '#') return nullptr;
  return dlsym(module, name.c_str());
}

// The span views a static array, so it stays valid for the life of the program.
std::span<const char* const> SystemModules() { return kSystemModules; }

}  // namespace quillan::os
