#include "app/program.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/constant_pool.h"
#include "cryptolib/program_library_record.h"
#include "runtime/core_library.h"
#include "runtime/startup.h"

namespace quillan::app {

namespace {

// The support libraries in list order: core, crypto, extended UI, special functions. The
// extended UI library (the toolbar) joins with the window.
const runtime::LibraryRecord* const* Libraries() {
  static const runtime::LibraryRecord core = runtime::CoreLibraryRecord(nullptr);
  static const runtime::LibraryRecord* const libraries[] = {
      &core,
      &cryptolib::CryptoProgramLibraryRecord(),
      nullptr,
      &runtime::SpecialFunctionsLibraryRecord(),
  };
  return libraries;
}

// Without a window, a runtime error's report goes to standard error.
int ReportOnStandardError(const char* text, const char* caption, std::uint32_t) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;  // OK
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return "";
  path.resize(path.find('\0'));
  return path;
}

}  // namespace

const runtime::ProgramRecord& QuillanProgram() {
  static const runtime::ProgramRecord program = [] {
    runtime::ProgramRecord p;
    p.constant_pool = &kConstants;
    p.constant_pool_size = sizeof(kConstants);
    p.library_count = 4;
    p.libraries = Libraries();
    return p;
  }();
  return program;
}

HeadlessProgram::HeadlessProgram() : working_directory_(CurrentDirectory()) {
  state_.message_box = ReportOnStandardError;
  runtime::InitialiseRuntime(QuillanProgram());
}

HeadlessProgram::~HeadlessProgram() {
  runtime::Shutdown(0);
  // Start-up moves into the program's directory; a front end that runs the routines in
  // passing keeps the directory its user gave it.
  if (!working_directory_.empty()) {
    [[maybe_unused]] const int unused = chdir(working_directory_.c_str());
  }
}

}  // namespace quillan::app
