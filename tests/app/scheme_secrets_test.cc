// The password, its bytes and the digest text that keys the cipher pass through runtime
// blocks and C++ buffers while the scheme runs. Every buffer that the scheme's runtime or a
// secret string releases reaches the allocator wiped; a release observer sees each one after
// the wipe, so nothing here reads freed memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "app/program.h"
#include "app/scheme.h"
#include "runtime/secure_memory.h"

namespace quillan::app {
namespace {

std::atomic<int> released{0};
std::atomic<int> left_readable{0};

void Count(const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  ++released;
  if (!std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) ++left_readable;
}

void RoundTrips() {
  const std::string password = "correct horse \xB5\xE7\xB3\xD8 staple";  // GBK in the middle
  const std::string text = "meet me at the usual place, \xC8\xFD\xB5\xE3";
  for (const int algorithm : {1, 13, 16, 20}) {
    for (const bool strong : {false, true}) {
      const std::string ciphertext = Encrypt(text, password, algorithm, strong);
      EXPECT_EQ(Decrypt(ciphertext, password, algorithm, strong), text);
    }
  }
}

TEST(SchemeSecrets, EveryBufferTheSchemeReleasesIsWiped) {
  for (const bool in_the_tools_runtime : {false, true}) {
    SCOPED_TRACE(in_the_tools_runtime ? "in the tool's runtime" : "in the scheme's runtime");
    std::unique_ptr<HeadlessProgram> tool;
    if (in_the_tools_runtime) tool = std::make_unique<HeadlessProgram>();
    released = 0;
    left_readable = 0;
    runtime::SetReleaseObserver(Count);
    RoundTrips();
    runtime::SetReleaseObserver(nullptr);
    // Dozens of blocks per call: texts, byte sets, digest texts, the pair buffer.
    EXPECT_GT(released.load(), 8 * 30);
    EXPECT_EQ(left_readable.load(), 0);
  }
}

}  // namespace
}  // namespace quillan::app
