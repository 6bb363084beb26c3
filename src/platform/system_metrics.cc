/*
 * Answers the two screen-size metrics by asking the driver's screen on every call, and gives 0 for
 * any other index.
 */
#include "platform/system_metrics.h"

#include "platform/driver.h"

namespace quillan::platform {

int GetSystemMetrics(int index) {
  switch (index) {
    case kSmCxScreen:
      return GetDriver()->ScreenSize().width;
    case kSmCyScreen:
      return GetDriver()->ScreenSize().height;
    default:
      return 0;
  }
}

}  // namespace quillan::platform
