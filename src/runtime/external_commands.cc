/*
 * Resolves an external command's routine on its first call: it loads a module, looks up the
 * export, and caches the module and the address in the runtime state's tables, so later calls
 * return the cached address. An empty file name searches the system modules. Any other name
 * searches the paths that Candidates gives. Every failure ends the process through the runtime
 * error report. ReleaseExternalCommands unloads the cached modules and empties the tables.
 */
#include "runtime/external_commands.h"

#include <string>
#include <vector>

#include "platform/os/dynamic_library.h"
#include "platform/os/paths.h"
#include "runtime/errors.h"
#include "runtime/runtime_state.h"

namespace quillan::runtime {

namespace {

// Candidate paths for a library file, in search order; a path with a directory is used as it is.
std::vector<std::string> Candidates(const RuntimeState& state, const std::string& file) {
  // For a bare name "x" the order is: the extra library directory + "x" (only when it is set), the
  // program directory + separator + "x", the start directory + "x", and then "x" as given.
  if (os::HasDirectory(file)) return {file};
  std::vector<std::string> paths;
  if (!state.extra_library_directory.empty()) {
    paths.push_back(state.extra_library_directory + file);
  }
  paths.push_back(state.program_directory + os::kPathSeparator + file);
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
    // Searching resumes after the inserted value, so a value that itself contains "%s" is not
    // substituted again.
    from = at + v.size();
  }
  return text;
}

}  // namespace

void* ResolveExternalCommand(std::int32_t index) {
  RuntimeState& state = RuntimeState::Current();
  ExternalCommands& ext = state.external;
  // An index outside the tables is error code 1, which does not return. This includes any index
  // after ReleaseExternalCommands has emptied the tables.
  if (index < 0 || static_cast<std::size_t>(index) >= ext.addresses.size()) {
    RuntimeErrorByCode(1);
  }
  auto i = static_cast<std::size_t>(index);
  if (ext.addresses[i] != nullptr) return ext.addresses[i];
  const std::string& file = ext.files[i];
  const std::string& export_name = ext.exports[i];
  if (file.empty()) {
    for (const char* system_file : os::SystemModules()) {
      os::ModuleHandle module = os::LoadModule(system_file);
      if (void* routine = os::FindExport(module, export_name)) {
        ext.modules[i] = module;
        ext.addresses[i] = routine;
        return routine;
      }
      os::UnloadModule(module);
    }
    RuntimeError(Format(kMsgSystemExportMissing, {export_name}).c_str(), 0);
  }
  // Only the first candidate that loads is examined. If it lacks the export, the search stops and
  // later paths are not tried.
  for (const std::string& path : Candidates(state, file)) {
    os::ModuleHandle module = os::LoadModule(path);
    if (module == nullptr) continue;
    if (void* routine = os::FindExport(module, export_name)) {
      ext.modules[i] = module;
      ext.addresses[i] = routine;
      return routine;
    }
    // A module that does not export the name is released again.
    os::UnloadModule(module);
    break;
  }
  RuntimeError(Format(kMsgExportMissing, {file, export_name}).c_str(), 0);
}

void ReleaseExternalCommands() {
  RuntimeState& state = RuntimeState::Current();
  for (void* module : state.external.modules) os::UnloadModule(module);
  state.external = {};
}

}  // namespace quillan::runtime
