// Overwriting secrets (keys, schedules, digest states) in a way the compiler may not drop.
#ifndef QUILLAN_CRYPTOLIB_FRAME_SECURE_WIPE_H_
#define QUILLAN_CRYPTOLIB_FRAME_SECURE_WIPE_H_

#include <cstddef>
#include <cstdint>

namespace quillan {

// Fills n bytes at data with value; the stores survive dead-store elimination.
void SecureFill(void* data, std::uint8_t value, std::size_t n);

// Fills a whole object or array (a key schedule member, say) with value.
template <typename T>
void SecureFillObject(T& object, std::uint8_t value) {
  SecureFill(&object, value, sizeof(object));
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_SECURE_WIPE_H_
