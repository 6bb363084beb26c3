/*
 * Checks that path names an existing regular file, then asks the window driver to open it.
 */
#include "platform/open_document.h"

#include "platform/driver.h"
#include "platform/os/paths.h"

namespace quillan::platform {

bool OpenDocument(const std::string& path) {
  // The check converts the GBK path to the system's form, but the driver gets the GBK text.
  if (path.empty() || !os::IsRegularFile(os::PathFromGbk(path))) return false;
  return GetDriver()->OpenDocument(path);
}

}  // namespace quillan::platform
