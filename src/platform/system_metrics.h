// System metrics that the components need (screen size for centring windows), from the back
// end's screen.
#ifndef QUILLAN_PLATFORM_SYSTEM_METRICS_H_
#define QUILLAN_PLATFORM_SYSTEM_METRICS_H_

namespace quillan::platform {

inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;

// The metric's value, 0 for an unknown index.
int GetSystemMetrics(int index);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_SYSTEM_METRICS_H_
