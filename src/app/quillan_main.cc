// quillan: the desktop tool. The runtime owns the process from here: it brings the program up
// from its program record, opens the main window and runs until the window is gone.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "platform/select_desktop.h"
#include "runtime/runtime_state.h"
#include "runtime/startup.h"
#include "ui/window_form_set.h"

namespace {

constexpr char kUsage[] =
    "usage: quillan\n"
    "Opens the Quillan window: pick an algorithm, type a password and a text, and encrypt or\n"
    "decrypt it with the toolbar's buttons. The results are texts to copy and paste.\n"
    "For scripts and terminals without a display there is quillan-cli (quillan-cli --help).\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("quillan " QUILLAN_VERSION);
      return 0;
    }
    std::fprintf(stderr, "quillan: unknown argument %s\n%s", argv[i], kUsage);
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
