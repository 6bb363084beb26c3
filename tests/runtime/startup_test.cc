// Start-up, the message loop and shutdown: the order in which libraries are told, the end
// routine, ending through the exit service (also from another thread), and the failures of
// loading the form set and the start window.
#include "runtime/startup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "runtime/core_library.h"
#include "runtime/fake_form_set.h"
#include "runtime/library.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"

namespace quillan::runtime {
namespace {

using testing::FakeFormSet;
using testing::Gbk;

// Points at the current fixture's log. It is set in the constructor and cleared in the destructor,
// so Log is valid only while a StartupTest runs.
std::vector<std::string>* events = nullptr;

void Log(std::string event) { events->push_back(std::move(event)); }

// Each library's notify logs its number and code. It also marks a startup call whose first
// argument is not RuntimeCallbackEntry, and any nonzero second argument, so that an exact log
// match also proves the arguments.
template <int kLibrary>
std::int32_t Notify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2) {
  std::string event = "lib" + std::to_string(kLibrary) + " notify " + std::to_string(code);
  if (code == kNotifyStartup && arg1 != reinterpret_cast<std::intptr_t>(&RuntimeCallbackEntry)) {
    event += " without the callback";
  }
  if (arg2 != 0) event += " with a second argument";
  Log(event);
  return 0;
}

void EndRoutine() { Log("end routine"); }

// This serves as the program's constant pool. Initialisation registers it as a static heap range
// and shutdown unregisters it.
alignas(8) const char kPool[16] = "constant pool";

// Five list entries: two with notify, one with none, a null entry and the special-functions
// record. Only lib1 and lib2 ever appear in the logs.
class StartupTest : public testing::RuntimeTest {
 public:
  StartupTest() {
    events = &log_;
    for (int i = 0; i < 3; ++i) records_[i] = LibraryRecord();
    records_[0].notify = Notify<1>;
    records_[1].notify = Notify<2>;
    // records_[2] has no notify function; list entry 3 is null.
    libraries_[0] = &records_[0];
    libraries_[1] = &records_[1];
    libraries_[2] = &records_[2];
    libraries_[3] = nullptr;
    libraries_[4] = &SpecialFunctionsLibraryRecord();
    // The kind is copied as it is, and the stamp comes back one higher: 0x101cc becomes 0x101cd.
    program_.kind = 3;
    program_.stamp = 0x101cc;
    program_.constant_pool = kPool;
    program_.constant_pool_size = sizeof(kPool);
    program_.library_count = 5;
    program_.libraries = libraries_;
  }
  // Draining the queue keeps messages posted by one test out of the next.
  ~StartupTest() override {
    platform::Message message;
    while (platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmRemove)) {
    }
    events = nullptr;
  }

  // A non-empty form resource and a reader returning a FakeFormSet make initialisation build
  // form_set. Without this call it stays null.
  void UseFakeForms() {
    program_.form_resource = reinterpret_cast<const std::uint8_t*>("form");
    program_.form_resource_size = 4;
    state_.form_reader = [](const std::uint8_t*, std::size_t) -> std::unique_ptr<FormSet> {
      return std::make_unique<FakeFormSet>();
    };
  }
  // This is valid only after initialisation with UseFakeForms.
  FakeFormSet& Forms() { return static_cast<FakeFormSet&>(*state_.form_set); }

  std::vector<std::string> log_;
  LibraryRecord records_[3];
  const LibraryRecord* libraries_[5];
  ProgramRecord program_;
};

// The system service takes the record's address. The log shows each library with a notify told
// once, in list order.
TEST_F(StartupTest, InitialisationNotifiesLibrariesInListOrderAndKeepsTheRecord) {
  Services().system_service(kSysInitialise, reinterpret_cast<std::intptr_t>(&program_), 0, 0, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"lib1 notify 1", "lib2 notify 1"}));
  EXPECT_EQ(state_.program_kind, 3u);
  EXPECT_EQ(state_.program_stamp, 0x101cdu);
  EXPECT_TRUE(state_.ole_initialised);
  EXPECT_EQ(state_.libraries.size(), 5u);
  // One zero word per list entry, five in all, null entries included.
  EXPECT_EQ(state_.library_words, std::vector<std::intptr_t>(5, 0));
  EXPECT_EQ(state_.special_functions_callback, &RuntimeCallbackEntry);
  EXPECT_TRUE(state_.heap.InStaticRange(kPool + 3));
  EXPECT_TRUE(platform::IsWindow(state_.runtime_window));
  EXPECT_EQ(state_.form_set, nullptr);
  // The program directory is the running executable's and became the current directory.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(state_.program_directory, cwd);
  EXPECT_FALSE(state_.program_file_name.empty());
  EXPECT_EQ(state_.program_directory + "/" + state_.program_file_name,
            std::filesystem::read_symlink("/proc/self/exe").string());
}

// A null file name in the record becomes an empty string, meaning a system-library search. The
// addresses stay null until the first call resolves them, and exit releases the modules.
TEST_F(StartupTest, ExternalCommandsAreDeclaredFromTheRecordAndResolvedOnFirstCall) {
  const char* files[] = {"libm.so.6", nullptr};
  const char* exports[] = {"floor", "strlen"};
  program_.external_command_count = 2;
  program_.external_files = files;
  program_.external_exports = exports;
  InitialiseRuntime(program_);
  EXPECT_EQ(state_.external.files, (std::vector<std::string>{"libm.so.6", ""}));
  EXPECT_EQ(state_.external.exports, (std::vector<std::string>{"floor", "strlen"}));
  EXPECT_EQ(state_.external.addresses, (std::vector<void*>{nullptr, nullptr}));
  auto floor_routine = reinterpret_cast<double (*)(double)>(Services().call_external_command(0));
  EXPECT_EQ(floor_routine(2.5), 2.0);
  EXPECT_EQ(ExitCodeOf([] { Services().exit(0); }), 0);
  EXPECT_TRUE(state_.external.modules.empty());
}

// The end routine runs before any shutdown notification. Afterwards events stay suspended, the
// library list and static range are gone, the runtime window is destroyed and OLE is
// uninitialised.
TEST_F(StartupTest, ExitRunsTheEndRoutineBeforeTheLibrariesHearOfShutdown) {
  InitialiseRuntime(program_);
  Services().system_service(kSysRegisterEndRoutine, reinterpret_cast<std::intptr_t>(&EndRoutine), 0,
                            0, 0);
  log_.clear();
  // The handle is saved before exit so that its destruction can be checked afterwards.
  platform::Hwnd runtime_window = state_.runtime_window;
  EXPECT_EQ(ExitCodeOf([] { Services().exit(5); }), 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"end routine", "lib1 notify 6", "lib2 notify 6"}));
  EXPECT_TRUE(state_.shutting_down);
  EXPECT_EQ(state_.event_suspension, 1);
  EXPECT_TRUE(state_.libraries.empty());
  EXPECT_FALSE(state_.heap.InStaticRange(kPool));
  EXPECT_FALSE(platform::IsWindow(runtime_window));
  EXPECT_FALSE(state_.ole_initialised);
  // A second request during or after shutdown only counts.
  EXPECT_EQ(ExitCodeOf([] { Services().exit(6); }), 6);
  EXPECT_EQ(log_.size(), 3u);
  EXPECT_EQ(state_.shutdown_requests, 1);
}

// Without a form set, loading the start window is a runtime error.
TEST_F(StartupTest, WithoutAFormSetTheStartWindowCannotLoad) {
  InitialiseRuntime(program_);
  RegisterEndRoutine(EndRoutine);
  log_.clear();
  EXPECT_EQ(ExitCodeOf([] { Services().load_start_window(0x52010001); }), -1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"));
  // A runtime error drops the end routine; the libraries are still told.
  EXPECT_EQ(log_, (std::vector<std::string>{"lib1 notify 6", "lib2 notify 6"}));
}

// A reader returning null makes initialisation itself fail with a box and -1.
TEST_F(StartupTest, UnreadableFormResourceIsARuntimeError) {
  program_.form_resource = reinterpret_cast<const std::uint8_t*>("bad");
  program_.form_resource_size = 3;
  state_.form_reader = [](const std::uint8_t*, std::size_t) -> std::unique_ptr<FormSet> {
    return nullptr;
  };
  EXPECT_EQ(ExitCodeOf([&] { InitialiseRuntime(program_); }), -1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"));
}

// The fake form set is resolved during initialisation, and 0x52010002 is an id it does not load.
TEST_F(StartupTest, UnknownStartWindowIdFails) {
  UseFakeForms();
  InitialiseRuntime(program_);
  EXPECT_TRUE(Forms().resolved);
  EXPECT_EQ(ExitCodeOf([] { LoadStartWindow(0x52010002); }), -1);
  EXPECT_EQ(boxes_.back().text, Gbk("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"));
}

// The exit thrown inside event dispatch leaves the message loop. Shutdown runs first, so the log
// is the event, the end routine, then both notifications, and form_set is released.
TEST_F(StartupTest, ExitFromAnEventHandlerEndsWithItsCodeAfterTheLibrariesAreTold) {
  UseFakeForms();
  InitialiseRuntime(program_);
  RegisterEndRoutine(EndRoutine);
  LoadStartWindow(FakeFormSet::kWindowId);
  Forms().on_event = [] {
    Log("event");
    Services().exit(3);
  };
  platform::PostMessage(Forms().window(), testing::kEventMessage, 0, 0);
  // The log is cleared after posting, so only events during the loop are compared.
  log_.clear();
  EXPECT_EQ(ExitCodeOf([] { RunMessageLoop(); }), 3);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"event", "end routine", "lib1 notify 6", "lib2 notify 6"}));
  EXPECT_EQ(state_.form_set, nullptr);
}

// The start lambda has no captures, so it reaches the fixture through the static pointer. Closing
// the only window ends the loop, "loop ended" is logged, and RunProgram then shuts down and exits
// with start's 0 without any box.
TEST_F(StartupTest, ClosingTheLastWindowEndsTheLoopAndTheProgramWithZero) {
  UseFakeForms();
  static StartupTest* test;
  test = this;
  auto start = []() -> std::int32_t {
    Services().system_service(kSysInitialise, reinterpret_cast<std::intptr_t>(&test->program_), 0,
                              0, 0);
    Services().system_service(kSysRegisterEndRoutine, reinterpret_cast<std::intptr_t>(&EndRoutine),
                              0, 0, 0);
    Services().load_start_window(FakeFormSet::kWindowId);
    platform::PostMessage(test->Forms().window(), platform::kWmClose, 0, 0);
    Services().run_message_loop();
    Log("loop ended");
    return 0;
  };
  EXPECT_EQ(ExitCodeOf([&] { RunProgram(start); }), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"lib1 notify 1", "lib2 notify 1", "loop ended",
                                            "end routine", "lib1 notify 6", "lib2 notify 6"}));
  EXPECT_TRUE(boxes_.empty());
}

// Destroying the window before the loop queues no quit message.
TEST_F(StartupTest, AWindowClosedBeforeTheLoopStartsDoesNotPostQuit) {
  UseFakeForms();
  InitialiseRuntime(program_);
  LoadStartWindow(FakeFormSet::kWindowId);
  platform::DestroyWindow(Forms().window());
  platform::Message message;
  EXPECT_FALSE(platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmNoRemove));
  // With no window left the loop returns at once.
  RunMessageLoop();
  EXPECT_TRUE(state_.loop_started);
}

std::vector<std::string> idle_log;
void IdleA(void*) { idle_log.push_back("A"); }
// IdleB closes the window its data points at, which ends the loop after the idle pass.
void IdleB(void* data) {
  idle_log.push_back("B");
  platform::PostMessage(*static_cast<platform::Hwnd*>(data), platform::kWmClose, 0, 0);
}
void IdleDead(void*) { idle_log.push_back("dead"); }

// Registration order is B, dead, A, and A runs first. The callback on the destroyed window never
// runs and is removed, leaving two entries. At least two log entries are required because a pass
// may repeat before the close is handled.
TEST_F(StartupTest, IdleCallbacksRunLastRegisteredFirstAndDropDeadWindows) {
  UseFakeForms();
  InitialiseRuntime(program_);
  LoadStartWindow(FakeFormSet::kWindowId);
  platform::Hwnd window = Forms().window();
  platform::Hwnd dead =
      platform::CreateWindowEx(0, "RuntimeTestWindow", "", 0, 0, 0, 1, 1, platform::kNullHwnd, 0);
  platform::DestroyWindow(dead);
  idle_log.clear();
  AddIdleCallback(window, IdleB, &window);
  AddIdleCallback(dead, IdleDead, nullptr);
  AddIdleCallback(window, IdleA, nullptr);
  RunMessageLoop();
  ASSERT_GE(idle_log.size(), 2u);
  EXPECT_EQ(idle_log[0], "A");
  EXPECT_EQ(idle_log[1], "B");
  EXPECT_EQ(std::count(idle_log.begin(), idle_log.end(), "dead"), 0);
  EXPECT_EQ(state_.idle_callbacks.size(), 2u);
}

// Beginning a creation raises the suspension to 1. An event processed while suspended is not
// delivered and not delivered later either, since the final count is 1.
TEST_F(StartupTest, EventsAreSuspendedDuringWindowCreationRequests) {
  UseFakeForms();
  InitialiseRuntime(program_);
  LoadStartWindow(FakeFormSet::kWindowId);
  int events_seen = 0;
  Forms().on_event = [&] { ++events_seen; };
  RuntimeCallbackEntry(kRequestCreationBegins, 0, 0);
  EXPECT_EQ(state_.event_suspension, 1);
  platform::PostMessage(Forms().window(), testing::kEventMessage, 0, 0);
  ProcessWaitingMessages();
  EXPECT_EQ(events_seen, 0);
  RuntimeCallbackEntry(kRequestCreationEnds, 0, 0);
  // Two ends after one begin give 0, so the count does not go below zero.
  RuntimeCallbackEntry(kRequestCreationEnds, 0, 0);
  EXPECT_EQ(state_.event_suspension, 0);
  platform::PostMessage(Forms().window(), testing::kEventMessage, 0, 0);
  // The process-messages request dispatches the waiting event now that events are no longer
  // suspended.
  RuntimeCallbackEntry(kRequestProcessMessages, 0, 0);
  EXPECT_EQ(events_seen, 1);
}

// ProcessWaitingMessages stops at the quit message and leaves it in the queue for the loop.
TEST_F(StartupTest, ProcessingWaitingMessagesStopsAtTheQuitMessage) {
  platform::PostQuitMessage(0);
  ProcessWaitingMessages();
  platform::Message message;
  ASSERT_TRUE(platform::PeekMessage(&message, platform::kNullHwnd, 0, 0, platform::kPmRemove));
  EXPECT_EQ(message.message, platform::kWmQuit);
}

// An exit requested on another thread runs the shutdown on the main thread (through the
// runtime message window) and ends the real process with the code.
std::int32_t ReportingNotify(std::int32_t code, std::intptr_t, std::intptr_t) {
  // Reports on stderr whether the shutdown notification ran on the state's main thread.
  if (code == kNotifyShutdown) {
    std::fprintf(
        stderr, "notify 6 on %s thread\n",
        std::this_thread::get_id() == RuntimeState::Current().main_thread ? "main" : "other");
  }
  return 0;
}
void ReportingEnd() { std::fprintf(stderr, "end routine\n"); }

// Runs in the death test's child process. A detached thread requests exit 7 while the main thread
// pumps messages, and the shutdown must run during that pumping. _Exit(99) is reached only if the
// loop ends without it, so the wrong code fails the test.
void ExitFromAnotherThread() {
  RuntimeState state;
  static LibraryRecord record;
  record.notify = ReportingNotify;
  static const LibraryRecord* list[] = {&record};
  static ProgramRecord program;
  program.library_count = 1;
  program.libraries = list;
  InitialiseRuntime(program);
  RegisterEndRoutine(ReportingEnd);
  std::thread([] { Services().exit(7); }).detach();
  platform::Message message;
  while (platform::GetMessage(&message, platform::kNullHwnd, 0, 0) > 0) {
    platform::DispatchMessage(message);
  }
  std::_Exit(99);
}

// The child must exit with 7, and stderr must show the end routine before a main-thread shutdown
// notification.
TEST(StartupDeathTest, ExitFromAnotherThreadIsHandedToTheMainThread) {
  EXPECT_EXIT(ExitFromAnotherThread(), ::testing::ExitedWithCode(7),
              "end routine\nnotify 6 on main thread");
}

}  // namespace
}  // namespace quillan::runtime
