// What a release leaves behind: every block the heap frees or moves, and every buffer a
// SecretString lets go of, reaches the allocator wiped. A release observer sees each buffer
// after the wipe and before the allocator takes it back, so nothing here reads freed memory.
#include "runtime/secure_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "runtime/heap.h"
#include "runtime/runtime_fixture.h"
#include "runtime/values.h"

namespace quillan::runtime {
namespace {

struct Release {
  const void* address;
  std::size_t size;
  bool wiped;
};

std::mutex releases_mutex;
std::vector<Release> releases;

void Record(const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  const bool wiped = std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
  const std::lock_guard lock(releases_mutex);
  releases.push_back({buffer, size, wiped});
}

// Records the releases for the test's duration.
class ReleaseTest : public testing::RuntimeTest {
 protected:
  ReleaseTest() {
    Forget();
    SetReleaseObserver(Record);
  }
  ~ReleaseTest() override { SetReleaseObserver(nullptr); }

  static void Forget() {
    const std::lock_guard lock(releases_mutex);
    releases.clear();
  }

  // The release of the buffer at address, or null when it was not released through a wipe.
  static const Release* ReleaseOf(const void* address) {
    const std::lock_guard lock(releases_mutex);
    for (const Release& r : releases) {
      if (r.address == address) return &r;
    }
    return nullptr;
  }
};

TEST_F(ReleaseTest, FreedAndMovedHeapBlocksAreWipedBeforeRelease) {
  constexpr char kSecret[] = "correct horse battery staple";
  char* text = NewText(kSecret);
  Free(text);
  const Release* freed = ReleaseOf(text);
  ASSERT_NE(freed, nullptr);
  EXPECT_GE(freed->size, sizeof(kSecret));
  EXPECT_TRUE(freed->wiped);

  // Growing and shrinking move the contents to a new block; the old one is wiped, not left
  // to realloc.
  for (const std::size_t new_size : {std::size_t{4096}, std::size_t{3}}) {
    char* block = NewText(kSecret);
    Forget();
    char* moved = static_cast<char*>(Reallocate(block, new_size));
    EXPECT_EQ(std::memcmp(moved, kSecret, std::min(new_size, sizeof(kSecret))), 0);
    const Release* old = ReleaseOf(block);
    ASSERT_NE(old, nullptr) << new_size;
    EXPECT_TRUE(old->wiped);
    EXPECT_EQ(ReleaseOf(moved), nullptr);
    Free(moved);
  }
  EXPECT_EQ(LiveBlocks(), 0);
}

TEST_F(ReleaseTest, ConstantsAreNeitherWipedNorReleased) {
  alignas(8) char pool[8] = "secret";
  state_.heap.AddStaticRange(pool, sizeof(pool));
  Free(pool);
  char* copy = static_cast<char*>(Reallocate(pool, 16));
  EXPECT_STREQ(pool, "secret");
  EXPECT_EQ(ReleaseOf(pool), nullptr);
  Free(copy);
}

TEST_F(ReleaseTest, ASecretStringWipesEveryBufferItOutgrows) {
  const std::string secret(1000, 's');
  {
    SecretString growing;
    for (const char c : secret) growing.push_back(c);
    EXPECT_EQ(growing.view(), secret);
  }
  const std::lock_guard lock(releases_mutex);
  // Each doubling released the previous buffer, and the last one went at the end.
  EXPECT_GE(releases.size(), 5u);
  for (const Release& r : releases) EXPECT_TRUE(r.wiped) << r.size;
}

TEST(SecretString, WipesItsInlineBufferWhenItGoes) {
  // A short secret lives inside the object itself; its storage is ours to look at after the
  // destructor has run.
  alignas(SecretString) unsigned char storage[sizeof(SecretString)];
  auto* secret = new (storage) SecretString("hunter2");
  ASSERT_EQ(secret->view(), "hunter2");
  secret->~SecretString();
  EXPECT_EQ(std::search(storage, storage + sizeof(storage), "hunter2", "hunter2" + 7),
            storage + sizeof(storage));

  // So is a moved-from one's, which still holds the inline bytes it copied out.
  auto* source = new (storage) SecretString("hunter2");
  SecretString target(std::move(*source));
  source->~SecretString();
  EXPECT_EQ(target.view(), "hunter2");
  EXPECT_EQ(std::search(storage, storage + sizeof(storage), "hunter2", "hunter2" + 7),
            storage + sizeof(storage));
}

}  // namespace
}  // namespace quillan::runtime
