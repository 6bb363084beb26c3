// Where the scheme runs for a host program: many threads at once, inside the tool's own
// runtime on the tool's thread, with the working directory left alone, and a runtime error
// handed back instead of ending the process. CI also runs this program under
// ThreadSanitizer.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/program.h"
#include "app/scheme.h"
#include "app/scheme_session.h"
#include "runtime/heap.h"
#include "runtime/values.h"

namespace quillan::app {
namespace {

struct RoundTrip {
  std::string text;
  std::string password;
  int algorithm;
  bool strong;
  std::string ciphertext;  // as one thread alone makes it
};

// Every algorithm in both modes, with ASCII and GBK texts and passwords.
std::vector<RoundTrip> RoundTrips() {
  const char* const texts[] = {"attack at dawn", "\xBD\xF1\xCC\xEC\xCF\xC2\xCE\xE7 3 pm",
                               "a somewhat longer text, to cross a few cipher blocks."};
  const char* const passwords[] = {"sesame", "\xC3\xDC\xC2\xEB", "another one"};
  std::vector<RoundTrip> trips;
  for (int algorithm = 1; algorithm <= 20; ++algorithm) {
    for (const bool strong : {false, true}) {
      const std::size_t i = trips.size() % std::size(texts);
      RoundTrip trip{texts[i], passwords[i], algorithm, strong, ""};
      trip.ciphertext = Encrypt(trip.text, trip.password, algorithm, strong);
      trips.push_back(trip);
    }
  }
  return trips;
}

std::string WorkingDirectory() {
  char path[4096];
  return getcwd(path, sizeof(path)) != nullptr ? path : "";
}

TEST(SchemeSession, ParallelRoundTripsGiveWhatOneThreadAloneGives) {
  const std::vector<RoundTrip> trips = RoundTrips();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < trips.size(); ++k) {
        // Each thread walks the table from its own starting point.
        const RoundTrip& trip = trips[(k + 7 * static_cast<std::size_t>(t)) % trips.size()];
        const std::string ciphertext =
            Encrypt(trip.text, trip.password, trip.algorithm, trip.strong);
        if (ciphertext.empty() || ciphertext != trip.ciphertext) ++wrong;
        if (Decrypt(ciphertext, trip.password, trip.algorithm, trip.strong) != trip.text) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(SchemeSession, LeavesTheWorkingDirectoryAlone) {
  const std::string before = WorkingDirectory();
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_FALSE(Encrypt("text", "pw", 4, false).empty());
  EXPECT_EQ(WorkingDirectory(), "/");
  ASSERT_EQ(chdir(before.c_str()), 0);
}

// The tool's runtime runs on this thread (as for a test of the tool, or an embedder that
// shows the window): the routines run in it, other threads meanwhile use the scheme's own
// runtime, and the tool's crypto library still answers afterwards. A second runtime shutting
// down used to finalise the library under the first, so that its next command came back
// empty.
TEST(SchemeSession, InsideTheToolsRuntimeTheRoutinesRunThereAndLeaveItWorking) {
  const std::string expected = Encrypt("plain text", "pw", 16, true);
  HeadlessProgram tool;
  const std::int64_t live = tool.state().heap.LiveBlocks();

  std::atomic<int> wrong{0};
  std::thread other([&] {
    for (int i = 0; i < 20; ++i) {
      if (Encrypt("plain text", "pw", 16, true) != expected) ++wrong;
    }
  });
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Encrypt("plain text", "pw", 16, true), expected);
    EXPECT_EQ(Decrypt(expected, "pw", 16, true), "plain text");
  }
  other.join();
  EXPECT_EQ(wrong.load(), 0);
  {
    // A further runtime of the program that comes and goes on this thread.
    HeadlessProgram nested;
  }
  {
    Owned abc(runtime::NewBytes(std::string_view("abc")));
    Owned digest(Hashbin(abc.get(), 23));
    EXPECT_EQ(runtime::TextView(digest.text()), "900150983cd24fb0d6963f7d28e17f72");
  }
  EXPECT_EQ(Encrypt("plain text", "pw", 16, true), expected);
  EXPECT_EQ(tool.state().heap.LiveBlocks(), live);
}

TEST(SchemeSession, ARuntimeErrorReachesTheCallerAndTheNextCallWorks) {
  const std::string text(4000, 'x');
  const std::string expected = Encrypt(text, "pw", 2, false);
  SetSchemeBlockLimitForTesting(10000);
  try {
    Encrypt(text, "pw", 2, false);
    ADD_FAILURE() << "no error";
  } catch (const SchemeError& error) {
    EXPECT_EQ(error.kind(), SchemeError::Kind::kTooLarge) << error.what();
  }
  SetSchemeBlockLimitForTesting(runtime::Heap::kDefaultMaxBlock);
  EXPECT_EQ(Encrypt(text, "pw", 2, false), expected);
}

}  // namespace
}  // namespace quillan::app
