#include "platform/gtk/select_back_end.h"

#include <cstdlib>

#include "platform/driver.h"
#include "platform/gtk/gtk_driver.h"

namespace quillan::platform::gtk {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

BackEnd SelectBackEnd() {
  // Without either variable GTK could still guess a display; a program started from a plain
  // terminal must not.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return BackEnd::kHeadless;
  std::shared_ptr<GtkDriver> driver = GtkDriver::Create();
  if (!driver) return BackEnd::kHeadless;
  SetDriver(std::move(driver));
  return BackEnd::kGtk;
}

std::string_view BackEndName(BackEnd back_end) {
  return back_end == BackEnd::kGtk ? "gtk" : "headless";
}

}  // namespace quillan::platform::gtk
