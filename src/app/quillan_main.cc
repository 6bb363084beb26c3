// quillan: the desktop tool. The runtime owns the process from here: it brings the program up
// from its program record, opens the main window and runs until the window is gone.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "app/tool_usage.h"
#include "platform/select_desktop.h"
#include "quillan_version.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"
#include "ui/window_form_set.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(quillan::app::ToolHelp().c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quillan %s\n", quillan::kVersion);
      return 0;
    }
    std::fprintf(stderr, "quillan: unknown argument %s\n%s", argv[i],
                 quillan::app::ToolHelp().c_str());
    return 2;
  }
  std::string why_not;
  if (!quillan::platform::SelectDesktopBackEnd(&why_not)) {
    std::fprintf(stderr,
                 "quillan: no display to open the window on (%s); use quillan-cli on the command"
                 " line instead.\n",
                 why_not.c_str());
    return 1;
  }
  quillan::runtime::RuntimeState state;
  state.form_reader = &quillan::ui::WindowFormSet::Read;
  quillan::runtime::RunProgram(&quillan::app::StartProgram);
}
