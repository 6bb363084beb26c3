/*
 * Wipes memory and hands each buffer released through WipeForRelease to an optional observer, kept
 * atomic so that setting it on one thread is seen by wiping threads.
 */
#include "runtime/secure_memory.h"

#include <atomic>

#include "platform/os/memory.h"

namespace quillan::runtime {

namespace {

std::atomic<ReleaseObserver> release_observer{nullptr};

}  // namespace

void WipeMemory(void* p, std::size_t n) {
  os::SecureZero(p, n);
}

void WipeForRelease(void* p, std::size_t n) {
  WipeMemory(p, n);
  if (const ReleaseObserver observer = release_observer.load(std::memory_order_acquire)) {
    observer(p, n);
  }
}

void SetReleaseObserver(ReleaseObserver observer) {
  release_observer.store(observer, std::memory_order_release);
}

}  // namespace quillan::runtime
