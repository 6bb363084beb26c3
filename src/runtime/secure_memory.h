// Memory that may have held a secret (a password, a key, the digest of a password) is wiped
// before it goes back to the allocator. The runtime heap wipes every block it frees this way,
// and C++ code keeps its own copies of secrets in a SecretString.
#ifndef QUILLAN_RUNTIME_SECURE_MEMORY_H_
#define QUILLAN_RUNTIME_SECURE_MEMORY_H_

#include <cstddef>
#include <memory>
#include <string>

namespace quillan::runtime {

// Overwrites n bytes at p with zeros; the stores are never optimised away.
void WipeMemory(void* p, std::size_t n);

// Wipes a buffer that is about to be released and shows it to the release observer.
void WipeForRelease(void* p, std::size_t n);

// Sees every buffer that is wiped for release (heap blocks, WipingAllocator buffers) after
// the wipe and before the allocator gets it back, so that a test can check what a release
// leaves behind without reading freed memory. It may run on any thread. Null for none.
using ReleaseObserver = void (*)(const void* buffer, std::size_t size);
void SetReleaseObserver(ReleaseObserver observer);

// An allocator whose buffers are wiped when they are released: a container of secrets then
// leaves no copy behind when it grows.
template <typename T>
class WipingAllocator {
 public:
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}  // NOLINT(runtime/explicit): rebinding

  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    WipeForRelease(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const WipingAllocator<U>&) const {
    return true;
  }
};

// A byte string for secrets: every heap buffer it lets go of is wiped, and so is its inline
// buffer when it goes out of scope. Moving one out leaves the source's inline bytes to its
// own destructor.
class SecretString : public std::basic_string<char, std::char_traits<char>, WipingAllocator<char>> {
 public:
  using Base = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
  using Base::Base;
  SecretString(const SecretString&) = default;
  SecretString(SecretString&&) = default;
  SecretString& operator=(const SecretString&) = default;
  SecretString& operator=(SecretString&&) = default;
  ~SecretString() { WipeMemory(data(), capacity()); }

  std::string_view view() const { return std::string_view(data(), size()); }
};

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_SECURE_MEMORY_H_
