// The whole Win32-shaped window layer in one include, for code that uses most of it.
#ifndef QUILLAN_PLATFORM_PLATFORM_H_
#define QUILLAN_PLATFORM_PLATFORM_H_

#include "platform/charset.h"
#include "platform/clipboard.h"
#include "platform/control_messages.h"
#include "platform/driver.h"
#include "platform/focus.h"
#include "platform/gdi.h"
#include "platform/icons.h"
#include "platform/image_lists.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/system_metrics.h"
#include "platform/timer.h"
#include "platform/types.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/window_class.h"

#endif  // QUILLAN_PLATFORM_PLATFORM_H_
