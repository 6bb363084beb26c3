// The event record that components hand to the runtime to raise an event (runtime callback
// request 2008): all 32-bit words, as the component framework defines it.
#ifndef QUILLAN_UI_EVENT_RECORD_H_
#define QUILLAN_UI_EVENT_RECORD_H_

#include <cstdint>

#include "runtime/arg_record.h"

namespace quillan::ui {

struct EventRecord {
  std::uint32_t window_id = 0;
  std::uint32_t unit_id = 0;  // 0 for the window itself
  std::int32_t event = 0;
  std::int32_t arg_count = 0;  // 0 to 5
  std::int32_t args[5] = {};
  std::int32_t has_result = 0;
  std::int32_t result = 0;
};

// The record of request 2031: arguments as argument records and a 64-bit result.
struct TypedEventRecord {
  std::uint32_t window_id = 0;
  std::uint32_t unit_id = 0;
  std::int32_t event = 0;
  std::int32_t arg_count = 0;  // 0 to 5
  runtime::ArgRecord args[5];
  std::int32_t has_result = 0;
  std::uint64_t result = 0;
};

}  // namespace quillan::ui

#endif  // QUILLAN_UI_EVENT_RECORD_H_
