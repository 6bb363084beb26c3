/*
 * Implements the shared parts of Hash that do not depend on the algorithm: the initialised check
 * that the derived classes call, and feeding text or stream bytes through the derived Update.
 */
#include "cryptolib/frame/hash.h"

#include <memory>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan {

namespace {

constexpr std::size_t kStreamChunk = 8192;

}  // namespace

void Hash::CheckInitialized() const {
  if (!initialized_) throw HashError(kHashNotInitialized);
}

void Hash::UpdateText(std::string_view text) {
  Update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint64_t Hash::UpdateFromStream(ByteStream& stream, std::uint64_t size) {
  auto buffer = std::make_unique<std::uint8_t[]>(kStreamChunk);
  std::uint64_t total = 0;
  auto process = [&](std::size_t count) {
    const std::size_t n = stream.Read(buffer.get(), count);
    Update(buffer.get(), n);
    total += n;
  };
  // A 20000-byte size is read as 8192, 8192 and 3616. A short read passes only n bytes to Update
  // while the loop keeps its fixed count, so the total returned can be less than size.
  for (std::uint64_t i = 0; i < size / kStreamChunk; ++i) process(kStreamChunk);
  if (size % kStreamChunk > 0) process(static_cast<std::size_t>(size % kStreamChunk));
  SecureFill(buffer.get(), 0, kStreamChunk);
  return total;
}

}  // namespace quillan
