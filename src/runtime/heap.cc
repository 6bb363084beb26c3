#include "runtime/heap.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/memory.h"
#include "runtime/errors.h"
#include "runtime/runtime_state.h"
#include "runtime/secure_memory.h"

namespace quillan::runtime {

void* Heap::TryAllocate(std::size_t n) {
  if (n > max_block_) {
    NoteRefusal(n, /*over_limit=*/true);
    return nullptr;
  }
  // A zero-byte block is still a block (AllocateBlock makes one).
  void* p = os::AllocateBlock(n);
  if (p == nullptr) {
    NoteRefusal(n, /*over_limit=*/false);
    return nullptr;
  }
  ++live_blocks_;
  return p;
}

void* Heap::TryReallocate(void* p, std::size_t n) {
  if (p == nullptr) return TryAllocate(n);
  const Range* range = FindRange(p);
  // A block may hold a secret: rather than let realloc release the old memory (or the cut
  // tail of a shrunk block) as it is, the contents move to a new block and the old one is
  // freed, and so wiped, here.
  const std::size_t available = range != nullptr
                                    ? range->end - reinterpret_cast<std::uintptr_t>(p)
                                    : os::AllocationSize(p);
  void* q = TryAllocate(n);
  if (q == nullptr) return nullptr;
  std::memcpy(q, p, std::min(n, available));
  if (range == nullptr) Free(p);
  return q;
}

void Heap::Free(void* p) {
  if (p == nullptr || InStaticRange(p)) return;
  // Texts and byte sets carry passwords, keys and digests of passwords among everything
  // else; wiping every block costs a small fraction of making it, so no block is released
  // with its contents.
  const std::size_t size = os::AllocationSize(p);
  WipeForRelease(p, size);
  os::ReleaseBlock(p, size);
  --live_blocks_;
}

void Heap::NoteRefusal(std::size_t n, bool over_limit) {
  last_refused_size_.store(n, std::memory_order_relaxed);
  last_refusal_over_limit_.store(over_limit, std::memory_order_relaxed);
  refusals_.fetch_add(1, std::memory_order_relaxed);
}

Heap::Refusal Heap::LastRefusal() const {
  return {last_refused_size_.load(std::memory_order_relaxed),
          last_refusal_over_limit_.load(std::memory_order_relaxed),
          refusals_.load(std::memory_order_relaxed)};
}

void Heap::AddStaticRange(const void* begin, std::size_t size) {
  auto b = reinterpret_cast<std::uintptr_t>(begin);
  static_ranges_.push_back({b, b + size});
}

void Heap::ClearStaticRanges() { static_ranges_.clear(); }

const Heap::Range* Heap::FindRange(const void* p) const {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  for (const Range& r : static_ranges_) {
    if (a >= r.begin && a < r.end) return &r;
  }
  return nullptr;
}

bool Heap::InStaticRange(const void* p) const { return p != nullptr && FindRange(p) != nullptr; }

std::size_t Heap::StaticBytesFrom(const void* p) const {
  const Range* r = FindRange(p);
  return r == nullptr ? 0 : r->end - reinterpret_cast<std::uintptr_t>(p);
}

namespace {

[[noreturn]] void ReportAllocationFailure(std::size_t n) {
  // The byte count replaces the "%d" of the message; a 32-bit count reads as the signed
  // number it was passed as.
  std::string count =
      n <= UINT32_MAX ? std::to_string(static_cast<std::int32_t>(n)) : std::to_string(n);
  std::string message = kMsgAllocationFailed;
  message.replace(message.find("%d"), 2, count);
  RuntimeError(message.c_str(), 0);
}

}  // namespace

void* Allocate(std::size_t n) {
  void* p = RuntimeState::Current().heap.TryAllocate(n);
  if (p == nullptr) ReportAllocationFailure(n);
  return p;
}

void* AllocateQuietly(std::size_t n) { return RuntimeState::Current().heap.TryAllocate(n); }

void* Reallocate(void* p, std::size_t n) {
  void* q = RuntimeState::Current().heap.TryReallocate(p, n);
  if (q == nullptr) ReportAllocationFailure(n);
  return q;
}

void Free(void* p) { RuntimeState::Current().heap.Free(p); }

}  // namespace quillan::runtime
