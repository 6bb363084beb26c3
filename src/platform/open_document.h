// Opening a document (such as a window's help file) with the desktop's application for it.
#ifndef QUILLAN_PLATFORM_OPEN_DOCUMENT_H_
#define QUILLAN_PLATFORM_OPEN_DOCUMENT_H_

#include <string>

namespace quillan::platform {

// False when the file does not exist or the desktop has nothing to open it with.
bool OpenDocument(const std::string& path);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_OPEN_DOCUMENT_H_
