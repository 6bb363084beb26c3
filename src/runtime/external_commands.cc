#include "runtime/external_commands.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/runtime_state.h"

namespace quillan::runtime {

namespace {

// Searched in this order for a command declared without a library file: the system's
// standard libraries.
constexpr const char* kSystemLibraries[] = {"libc.so.6", "libm.so.6", "libdl.so.2",
                                            "libpthread.so.0", "librt.so.1"};

void* Open(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

// The routine named by `export_name` in `module`, or null. Export ordinals ("#12") do not
// exist in shared objects, so they never resolve.
void* Lookup(void* module, const std::string& export_name) {
  if (module == nullptr || export_name.empty() || export_name[0] == '#') return nullptr;
  return dlsym(module, export_name.c_str());
}

// Candidate paths for a library file, in search order; a path holding '/' is used as it is.
std::vector<std::string> Candidates(const RuntimeState& state, const std::string& file) {
  if (file.find('/') != std::string::npos) return {file};
  std::vector<std::string> paths;
  if (!state.extra_library_directory.empty()) {
    paths.push_back(state.extra_library_directory + file);
  }
  paths.push_back(state.program_directory + "/" + file);
  paths.push_back(state.start_directory + file);
  paths.push_back(file);
  return paths;
}

// Substitutes the "%s" placeholders of a message in order.
std::string Format(const char* format, std::initializer_list<std::string> values) {
  std::string text = format;
  std::size_t from = 0;
  for (const std::string& v : values) {
    std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, v);
    from = at + v.size();
  }
  return text;
}

}  // namespace

void* ResolveExternalCommand(std::int32_t index) {
  RuntimeState& state = RuntimeState::Current();
  ExternalCommands& ext = state.external;
  if (index < 0 || static_cast<std::size_t>(index) >= ext.addresses.size()) {
    RuntimeErrorByCode(1);
  }
  auto i = static_cast<std::size_t>(index);
  if (ext.addresses[i] != nullptr) return ext.addresses[i];
  const std::string& file = ext.files[i];
  const std::string& export_name = ext.exports[i];
  if (file.empty()) {
    for (const char* system_file : kSystemLibraries) {
      void* module = Open(system_file);
      if (void* routine = Lookup(module, export_name)) {
        ext.modules[i] = module;
        ext.addresses[i] = routine;
        return routine;
      }
      if (module != nullptr) dlclose(module);
    }
    RuntimeError(Format(kMsgSystemExportMissing, {export_name}).c_str(), 0);
  }
  for (const std::string& path : Candidates(state, file)) {
    void* module = Open(path);
    if (module == nullptr) continue;
    if (void* routine = Lookup(module, export_name)) {
      ext.modules[i] = module;
      ext.addresses[i] = routine;
      return routine;
    }
    // A module that does not export the name is released again.
    dlclose(module);
    break;
  }
  RuntimeError(Format(kMsgExportMissing, {file, export_name}).c_str(), 0);
}

void ReleaseExternalCommands() {
  RuntimeState& state = RuntimeState::Current();
  for (void* module : state.external.modules) {
    if (module != nullptr) dlclose(module);
  }
  state.external = {};
}

}  // namespace quillan::runtime
