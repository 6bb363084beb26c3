// The three exception classes of the cipher and digest family, with their fixed messages.
#ifndef QUILLAN_CRYPTOLIB_FRAME_ERRORS_H_
#define QUILLAN_CRYPTOLIB_FRAME_ERRORS_H_

#include <stdexcept>

namespace quillan {

inline constexpr const char kInvalidKeySize[] = "Invalid key size";
inline constexpr const char kHashAllocationFailed[] =
    "Unable to allocate sufficient memory for hash digest";
inline constexpr const char kCipherNotInitialized[] = "Cipher not initialized";
inline constexpr const char kHashNotInitialized[] = "Hash not initialized";

// Key set-up failures.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Block operations on an object that has no key.
class BlockCipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Digest operations on an object that was not initialised.
class HashError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_ERRORS_H_
