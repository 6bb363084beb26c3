// The per-thread queue: retrieval order, Peek/Get, quit, Translate/Dispatch, Post and Send
// within a thread and across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

using testing::Log;
using testing::LoggedMessage;
using testing::PlatformTest;

// ServingProc ends its thread's loop on this message; tests send it from another thread.
constexpr std::uint32_t kExitRequest = 0x83E7;  // the runtime's exit request number

// Pumps the calling thread's queue until it is empty, translating and dispatching.
void PumpAll() {
  // Loops until a removing peek finds nothing; translating before dispatching lets the character
  // messages a key down produces be dispatched in the same pass.
  Message message;
  while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
}

// A one-shot signal between threads.
class Signal {
 public:
  // Setting under the lock and waking all waiters means no Wait can miss the signal.
  void Set() {
    std::lock_guard lock(mutex_);
    set_ = true;
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    // The predicate makes a Wait that starts after Set return at once and rides out spurious
    // wakeups.
    cv_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
};

using MessageQueueTest = PlatformTest;

// Posted messages, the thread message included, come out in posting order first, then input, then
// quit last even though it was posted before kWmUser + 3; GetMessage returns 0 for quit with its
// code, 7, in wparam.
TEST_F(MessageQueueTest, PostedMessagesThenInputThenQuit) {
  Hwnd hwnd = MakeWindow();
  ASSERT_TRUE(PostMessage(hwnd, kWmUser + 1, 0, 0));
  ASSERT_TRUE(PostInput(hwnd, kWmKeyDown, kVkTab, 1));
  ASSERT_TRUE(PostMessage(hwnd, kWmUser + 2, 0, 0));
  PostQuitMessage(7);
  ASSERT_TRUE(PostMessage(kNullHwnd, kWmUser + 3, 0, 0));  // a thread message

  std::vector<std::uint32_t> order;
  Message message;
  int result;
  while ((result = GetMessage(&message, kNullHwnd, 0, 0)) > 0) order.push_back(message.message);
  // The loop stops on 0 for quit or -1 for an error; this tells which one ended it.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.message, kWmQuit);
  EXPECT_EQ(message.wparam, 7u);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{kWmUser + 1, kWmUser + 2, kWmUser + 3, kWmKeyDown}));
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) << "quit is taken once";
}

TEST_F(MessageQueueTest, PeekWithAndWithoutRemoveAndFilters) {
  Hwnd first = MakeWindow();
  Hwnd second = MakeWindow();
  PostMessage(first, kWmUser + 1, 11, 0);
  PostMessage(second, kWmUser + 2, 22, 0);
  PostMessage(first, kWmApp, 33, 0);

  Message message;
  // A peek without removal, repeated, returns the same first message each time.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmNoRemove));
    EXPECT_EQ(message.wparam, 11u) << "a peek without removal leaves the message first";
  }
  ASSERT_TRUE(PeekMessage(&message, second, 0, 0, kPmRemove));
  EXPECT_EQ(message.wparam, 22u);
  // The range kWmApp to kWmApp + 0x3FFF picks the third message over the first, which is still
  // ahead of it in the queue.
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, kWmApp, kWmApp + 0x3FFF, kPmRemove));
  EXPECT_EQ(message.wparam, 33u);
  // The only message for second is gone, so a filter on it finds nothing although first's message
  // remains.
  EXPECT_FALSE(PeekMessage(&message, second, 0, 0, kPmRemove));
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  EXPECT_EQ(message.wparam, 11u);
  EXPECT_EQ(message.hwnd, first);
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
}

// Quit is returned even through a window and range filter it does not match, and a peek without
// removal leaves it for GetMessage to take.
TEST_F(MessageQueueTest, QuitPassesFiltersAndStaysUntilRemoved) {
  Hwnd hwnd = MakeWindow();
  PostQuitMessage(3);
  Message message;
  ASSERT_TRUE(PeekMessage(&message, hwnd, kWmUser, kWmUser, kPmNoRemove));
  EXPECT_EQ(message.message, kWmQuit);
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmNoRemove));
  EXPECT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 0);
  EXPECT_EQ(message.wparam, 3u);
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmNoRemove));
}

TEST_F(MessageQueueTest, GetMessageForInvalidWindowFails) {
  Hwnd hwnd = MakeWindow();
  DestroyWindow(hwnd);
  Message message;
  // A destroyed window as filter makes GetMessage return -1, which is why loops here test for
  // greater than 0.
  EXPECT_EQ(GetMessage(&message, hwnd, 0, 0), -1);
}

// Dispatch calls the procedure of the message's window as it stands at dispatch: once the window
// is destroyed, a message already taken returns 0 and reaches no procedure.
TEST_F(MessageQueueTest, DispatchCallsTheWindowsProcedureOnlyWhileItExists) {
  Hwnd hwnd = MakeWindow();
  PostMessage(hwnd, kWmUser + 5, 55, 0);
  PostMessage(hwnd, kWmUser + 6, 66, 0);
  Message message;
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  // Cleared after retrieval so only the dispatch's own call is compared; LoggedMessage equality
  // ignores the thread.
  Log().Clear();
  DispatchMessage(message);
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{{hwnd, kWmUser + 5, 55}}));

  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  DestroyWindow(hwnd);
  Log().Clear();
  EXPECT_EQ(DispatchMessage(message), 0);
  EXPECT_TRUE(Log().Entries().empty());
}

// Atomic because ServingProc runs on the thread that owns the window while the test thread reads
// these.
std::atomic<ThreadId> procedure_thread{0};
std::atomic<int> procedure_calls{0};

// Answers kWmUser with twice its wparam; the exit request ends the loop with its wparam.
LResult ServingProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // kWmUser records the calling thread, counts the call and answers twice the wparam, 21 giving
  // 42.
  if (message == kWmUser) {
    procedure_thread = GetCurrentThreadId();
    ++procedure_calls;
    return static_cast<LResult>(wparam * 2);
  }
  // The exit request must arrive through a send; it posts quit with its wparam on the thread
  // running the procedure, so that thread's GetMessage loop ends with that code.
  if (message == kExitRequest) {
    procedure_thread = GetCurrentThreadId();
    EXPECT_TRUE(InSendMessage());
    PostQuitMessage(static_cast<int>(wparam));
    return 1;
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

class SendTest : public PlatformTest {
 protected:
  // The counters are globals that outlive each test, so they are reset here, and the serving class
  // is registered again on every SetUp.
  void SetUp() override {
    PlatformTest::SetUp();
    procedure_thread = 0;
    procedure_calls = 0;
    WindowClass serving;
    serving.class_name = "QuillanTestServing";
    serving.window_proc = ServingProc;
    RegisterClass(serving);
  }

  // These windows are not in the fixture's list, so TearDown leaves them; tests destroy them
  // themselves.
  Hwnd MakeServingWindow() {
    return CreateWindowEx(0, "QuillanTestServing", "", 0, 0, 0, 10, 10, kNullHwnd, 0);
  }
};

// A send on the owning thread calls the procedure at once and queues nothing; after the window is
// destroyed, a send returns 0 and the count stays 1.
TEST_F(SendTest, SameThreadSendIsADirectCall) {
  Hwnd hwnd = MakeServingWindow();
  EXPECT_EQ(SendMessage(hwnd, kWmUser, 21, 0), 42);
  EXPECT_EQ(procedure_calls, 1);
  EXPECT_EQ(procedure_thread, GetCurrentThreadId());
  EXPECT_FALSE(InSendMessage());
  Message message;
  EXPECT_FALSE(PeekMessage(&message, kNullHwnd, 0, 0, kPmNoRemove)) << "nothing was queued";
  DestroyWindow(hwnd);
  EXPECT_EQ(SendMessage(hwnd, kWmUser, 21, 0), 0);
  EXPECT_EQ(procedure_calls, 1);
}

// The worker's send blocks until main, waiting in GetMessage, runs the procedure on its own thread
// and replies, so the count is already 1 when the send returns; the second send posts quit on
// main, ending its loop with 9.
TEST_F(SendTest, SendFromAnotherThreadRunsOnTheOwnerWhileItWaitsInGetMessage) {
  Hwnd hwnd = MakeServingWindow();
  ThreadId main_thread = GetCurrentThreadId();
  LResult worker_result = 0;
  ThreadId worker_thread = 0;
  bool ran_before_return = false;
  std::thread worker([&] {
    worker_thread = GetCurrentThreadId();
    worker_result = SendMessage(hwnd, kWmUser, 50, 0);
    ran_before_return = procedure_calls == 1;
    // The runtime's exit request from another thread: the owner ends its loop.
    SendMessage(hwnd, kExitRequest, 9, 0);
  });
  Message message;
  int result;
  while ((result = GetMessage(&message, kNullHwnd, 0, 0)) > 0) DispatchMessage(message);
  worker.join();

  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.wparam, 9u);
  EXPECT_EQ(worker_result, 100);
  EXPECT_TRUE(ran_before_return) << "the sender waits for the reply";
  EXPECT_EQ(procedure_thread, main_thread);
  EXPECT_NE(worker_thread, main_thread);
  DestroyWindow(hwnd);
}

// Forwards kWmUser + 1 to the window in its lparam and adds 10 to the answer.
LResult ForwardingProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmUser + 1) {
    return SendMessage(HwndFromParam(static_cast<std::uintptr_t>(lparam)), kWmUser, wparam, 0) + 10;
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

// Main sends to the worker's window and that procedure sends back to main's window; main must
// serve the incoming send while blocked, or both threads wait forever. The value traced: 4,
// doubled to 8 by ServingProc, plus 10 gives 18.
TEST_F(SendTest, ThreadsSendingToEachOtherDoNotDeadlock) {
  WindowClass forwarding;
  forwarding.class_name = "QuillanTestForwarding";
  forwarding.window_proc = ForwardingProc;
  RegisterClass(forwarding);
  Hwnd main_window = MakeServingWindow();

  Signal ready;
  Hwnd worker_window = kNullHwnd;
  ThreadId worker_thread = 0;
  std::vector<LoggedMessage> worker_thread_messages;
  // The worker creates its window so its own thread owns it; the signal keeps main from reading
  // the window and thread id before they are set.
  std::thread worker([&] {
    worker_window = CreateWindowEx(0, "QuillanTestForwarding", "", 0, 0, 0, 10, 10, kNullHwnd, 0);
    worker_thread = GetCurrentThreadId();
    ready.Set();
    Message message;
    while (GetMessage(&message, kNullHwnd, 0, 0) > 0) {
      // Only what GetMessage returns is recorded; the expectation below shows the sent messages
      // never appear here, just the thread message.
      worker_thread_messages.push_back({message.hwnd, message.message, message.wparam, 0});
      DispatchMessage(message);
    }
    DestroyWindow(worker_window);
  });
  ready.Wait();

  // Main waits for the worker, whose procedure sends back to main's window meanwhile.
  EXPECT_EQ(SendMessage(worker_window, kWmUser + 1, 4, HwndToLParam(main_window)), 18);
  EXPECT_EQ(procedure_thread, GetCurrentThreadId());

  EXPECT_TRUE(PostThreadMessage(worker_thread, kWmApp + 1, 77, 0));
  // A posted quit ends the worker's loop, and the worker then destroys its window.
  EXPECT_TRUE(PostThreadMessage(worker_thread, kWmQuit, 0, 0));
  worker.join();
  EXPECT_EQ(worker_thread_messages, (std::vector<LoggedMessage>{{kNullHwnd, kWmApp + 1, 77}}))
      << "a thread message arrives without a window";
  // Once joined, the thread has no queue, so a post to it fails.
  EXPECT_FALSE(PostThreadMessage(worker_thread, kWmApp + 1, 0, 0)) << "the thread has ended";
  DestroyWindow(main_window);
}

// Windows created on a thread that has ended are destroyed with it: a send returns 0, a post fails
// and the procedure never runs.
TEST_F(SendTest, WindowsOfAnEndedThreadAreGoneAndSendsToThemReturnZero) {
  Hwnd worker_window = kNullHwnd;
  std::thread worker([&] { worker_window = MakeServingWindow(); });
  worker.join();
  ASSERT_NE(worker_window, kNullHwnd);
  EXPECT_FALSE(IsWindow(worker_window));
  EXPECT_EQ(SendMessage(worker_window, kWmUser, 1, 0), 0);
  EXPECT_FALSE(PostMessage(worker_window, kWmUser, 1, 0));
  EXPECT_EQ(procedure_calls, 0);
}

TEST_F(MessageQueueTest, WaitMessageWakesForAMessageFromAnotherThread) {
  ThreadId main_thread = GetCurrentThreadId();
  std::thread poster([main_thread] { PostThreadMessage(main_thread, kWmApp + 2, 0, 0); });
  // WaitMessage returns true once the poster's thread message is in the queue, after which a
  // removing peek finds it.
  EXPECT_TRUE(WaitMessage());
  poster.join();
  Message message;
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  EXPECT_EQ(message.message, kWmApp + 2);
}

// Each press queues key downs for Shift then Control, the key, then ups in reverse order;
// translation adds a kWmChar after the key down only when the key yields a character: Shift with
// '1' gives '!', Control with 'C' gives 0x03, Left gives none.
TEST_F(MessageQueueTest, TranslateMakesCharactersBetweenKeyDownAndUp) {
  Hwnd hwnd = MakeWindow();
  struct Case {
    std::uint32_t key;
    std::uint32_t modifiers;
    WParam character;  // 0: none
  };
  const Case cases[] = {
      {'A', 0, 'a'},
      {'A', headless::kModShift, 'A'},
      {'C', headless::kModControl, 0x03},
      {'1', headless::kModShift, '!'},
      {kVkReturn, 0, '\r'},
      {kVkLeft, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key << ", modifiers " << c.modifiers);
    ASSERT_TRUE(automation().PressKey(hwnd, c.key, c.modifiers));
    // Cleared after the press and before pumping so only this case's messages are compared.
    Log().Clear();
    PumpAll();
    std::vector<LoggedMessage> expected;
    std::vector<std::uint32_t> modifier_keys;
    if (c.modifiers & headless::kModShift) modifier_keys.push_back(kVkShift);
    if (c.modifiers & headless::kModControl) modifier_keys.push_back(kVkControl);
    for (std::uint32_t key : modifier_keys) expected.push_back({hwnd, kWmKeyDown, key});
    expected.push_back({hwnd, kWmKeyDown, c.key});
    if (c.character != 0) expected.push_back({hwnd, kWmChar, c.character});
    expected.push_back({hwnd, kWmKeyUp, c.key});
    for (auto it = modifier_keys.rbegin(); it != modifier_keys.rend(); ++it) {
      expected.push_back({hwnd, kWmKeyUp, *it});
    }
    EXPECT_EQ(Log().Entries(), expected);
  }
}

// Key state changes only as input is removed: not when queued, nor on a peek without removal;
// after removing the Shift and Tab downs it reads negative, and after pumping the ups it is 0
// again.
TEST_F(MessageQueueTest, KeyStateFollowsRetrievedInput) {
  Hwnd hwnd = MakeWindow();
  automation().PressKey(hwnd, kVkTab, headless::kModShift);
  Message message;
  EXPECT_EQ(GetKeyState(kVkShift), 0);
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmNoRemove));
  EXPECT_EQ(GetKeyState(kVkShift), 0) << "a peek without removal does not change it";
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  EXPECT_EQ(message.wparam, kVkTab);
  EXPECT_LT(GetKeyState(kVkShift), 0);  // Shift+Tab
  PumpAll();
  EXPECT_EQ(GetKeyState(kVkShift), 0);
}

TEST_F(MessageQueueTest, AutomationTypesBytesAndClicks) {
  Hwnd hwnd = MakeWindow();
  // Each byte is typed as its own kWmChar, so the two-byte character gives two messages; the click
  // carries Control in wparam on both halves and the button flag only on the down.
  ASSERT_TRUE(automation().TypeText(hwnd, "a\xC4\xE3"));  // "a" and a GBK character
  ASSERT_TRUE(automation().Click(hwnd, 12, 34, headless::kModControl));
  Log().Clear();
  PumpAll();
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{
                                 {hwnd, kWmChar, 'a'},
                                 {hwnd, kWmChar, 0xC4},
                                 {hwnd, kWmChar, 0xE3},
                                 {hwnd, kWmLButtonDown, kMkLButton | kMkControl},
                                 {hwnd, kWmLButtonUp, kMkControl},
                             }));
  automation().Click(hwnd, 12, 34);
  Message message;
  ASSERT_TRUE(PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove));
  // The position is packed with x in the low word and y in the high word, here 12 and 34.
  EXPECT_EQ(LoWord(static_cast<std::uintptr_t>(message.lparam)), 12);
  EXPECT_EQ(HiWord(static_cast<std::uintptr_t>(message.lparam)), 34);
  DestroyWindow(hwnd);
  // Typing into a destroyed window fails.
  EXPECT_FALSE(automation().TypeText(hwnd, "x"));
}

}  // namespace
}  // namespace quillan::platform
