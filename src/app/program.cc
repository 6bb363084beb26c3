#include "app/program.h"

#include <cfenv>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/constant_pool.h"
#include "app/main_window.h"
#include "app/toolbar_handler.h"
#include "cryptolib/program_library_record.h"
#include "platform/os/paths.h"
#include "runtime/core_library.h"
#include "runtime/service_table.h"
#include "runtime/startup.h"
#include "ui/core_types.h"
#include "ui/extended_ui_library.h"
#include "ui/window_form_set.h"

namespace quillan::app {

namespace {

// The support libraries in list order: core (with the window, edit box, label and combo box
// types), crypto, extended UI (the toolbar), special functions.
const runtime::LibraryRecord* const* Libraries() {
  static const runtime::LibraryRecord core = runtime::CoreLibraryRecord(ui::CoreDataTypes());
  static const runtime::LibraryRecord* const libraries[] = {
      &core,
      &cryptolib::CryptoProgramLibraryRecord(),
      &ui::ExtendedUiLibraryRecord(),
      &runtime::SpecialFunctionsLibraryRecord(),
  };
  return libraries;
}

// The compiled routines, in the order the form resource's handler offsets count them:
// offset 0 is the toolbar's event procedure.
const runtime::CompiledRoutine kRoutines[] = {
    reinterpret_cast<runtime::CompiledRoutine>(&OnToolbarClick),
    reinterpret_cast<runtime::CompiledRoutine>(&OnWindowCreated),
};

// Without a window, a runtime error's report goes to standard error.
int ReportOnStandardError(const char* text, const char* caption, std::uint32_t) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  return 1;  // OK
}

// The program's end routine: it has nothing to do.
void EndRoutine() {}

}  // namespace

const runtime::ProgramRecord& QuillanProgram() {
  static const runtime::ProgramRecord program = [] {
    runtime::ProgramRecord p;
    p.kind = 3;
    p.stamp = 0x101cc;
    p.routines = kRoutines;
    p.routine_count = static_cast<std::int32_t>(std::size(kRoutines));
    p.constant_pool = &kConstants;
    p.constant_pool_size = sizeof(kConstants);
    p.form_resource = kMainWindowForm;
    p.form_resource_size = static_cast<std::uint32_t>(kMainWindowForm_size);
    p.library_count = 4;
    p.libraries = Libraries();
    return p;
  }();
  return program;
}

std::int32_t StartProgram() {
  const runtime::ServiceTable& services = runtime::Services();
  services.system_service(runtime::kSysInitialise,
                          reinterpret_cast<std::intptr_t>(&QuillanProgram()), 0, 0, 0);
  std::fesetenv(FE_DFL_ENV);
  services.system_service(runtime::kSysRegisterEndRoutine,
                          reinterpret_cast<std::intptr_t>(&EndRoutine), 0, 0, 0);
  services.load_start_window(kMainWindow);
  services.run_message_loop();
  return 0;
}

HeadlessProgram::HeadlessProgram() : working_directory_(os::CurrentDirectory()) {
  state_.message_box = ReportOnStandardError;
  state_.form_reader = &ui::WindowFormSet::Read;
  runtime::InitialiseRuntime(QuillanProgram());
}

HeadlessProgram::~HeadlessProgram() {
  runtime::Shutdown(0);
  // Start-up moves into the program's directory; a front end that runs the routines in
  // passing keeps the directory its user gave it.
  if (!working_directory_.empty()) {
    os::ChangeDirectory(working_directory_);
  }
}

}  // namespace quillan::app
