#include "platform/open_document.h"

#include <sys/stat.h>

#include "platform/driver.h"

namespace quillan::platform {

bool OpenDocument(const std::string& path) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return GetDriver()->OpenDocument(path);
}

}  // namespace quillan::platform
