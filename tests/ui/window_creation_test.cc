// Creating a window from the form resource: creation order and control ids, containers and
// z-order, the messages and events of creation, failures, destruction and the end of the
// loop, modal windows, and event handlers bound in the resource.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/headless/headless_driver.h"
#include "ui/form_fixture.h"
#include "ui/window_component.h"

namespace quillan::ui {
namespace {

using testing::FormTest;
using testing::kWindowId;
using testing::Log;
using testing::Probe;
using testing::ProbeComponent;
using testing::ProbeUnit;
using testing::WindowUnit;

using WindowCreationTest = FormTest;

// Keeps, in log order, each entry that starts with prefix (rfind from position 0 only matches at
// the start); an empty prefix keeps every entry.
std::vector<std::string> Entries(const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& entry : Log()) {
    if (entry.rfind(prefix, 0) == 0) kept.push_back(entry);
  }
  return kept;
}

// Three probes after the window unit: the last in the array is created first, and ids go up by ten
// from 100 in creation order.
TEST_F(WindowCreationTest, ComponentsAreCreatedLastFirstWithControlIdsFromOneHundred) {
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001), ProbeUnit(0x16010002),
         ProbeUnit(0x16010003)});
  Load();
  // Worked: 16010003 is made first and gets 100, 16010002 gets 110, and 16010001 is made last with
  // 120.
  EXPECT_EQ(Entries("create"),
            (std::vector<std::string>{"create 16010003 id 100", "create 16010002 id 110",
                                      "create 16010001 id 120"}));
  // The id given at creation is the one stored on the control's handle, so the first array entry
  // carries the highest id.
  EXPECT_EQ(platform::GetWindowLongPtr(Handle(0x16010001), platform::kGwlpId), 120);
  // Z-order (and so the Tab order) is the array order.
  EXPECT_EQ(platform::GetWindow(WindowHandle(), platform::kGwChild), Handle(0x16010001));
  EXPECT_EQ(platform::GetWindow(Handle(0x16010001), platform::kGwHwndNext), Handle(0x16010002));
  EXPECT_EQ(platform::GetWindow(Handle(0x16010002), platform::kGwHwndNext), Handle(0x16010003));
  // The accessible name is "probe" followed by the unit id in hex.
  EXPECT_EQ(platform::GetAccessibleName(Handle(0x16010002)), "probe16010002");
  // Ready from the last unit to the first, then layout; shown the same way.
  EXPECT_EQ(Entries("msg"), (std::vector<std::string>{
                                "msg 806F 16010003", "msg 806F 16010002", "msg 806F 16010001",
                                "msg 8003 16010001", "msg 8003 16010002", "msg 8003 16010003",
                                "msg 8076 16010003", "msg 8076 16010002", "msg 8076 16010001"}));
  // After creation ends the window is visible, and the suspension counter is back to zero.
  EXPECT_TRUE(platform::IsWindowVisible(WindowHandle()));
  EXPECT_EQ(state_.event_suspension, 0);
}

TEST_F(WindowCreationTest, TheWindowTakesItsSettingsFromItsData) {
  WindowData data = testing::CaptionedWindow("Quillan");
  Start({WindowUnit(data), ProbeUnit(0x16010001)});
  // The screen size is set before Load because the window is centred when it is made.
  automation_.SetScreenSize({1000, 800});
  Load();
  platform::Hwnd hwnd = WindowHandle();
  EXPECT_EQ(platform::GetWindowText(hwnd), "Quillan");
  auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(hwnd, platform::kGwlStyle));
  // Of the five frame bits only caption and system menu are set: no sizing border, no minimise or
  // maximise box.
  EXPECT_EQ(style & (platform::kWsCaption | platform::kWsSysMenu | platform::kWsThickFrame |
                     platform::kWsMinimizeBox | platform::kWsMaximizeBox),
            platform::kWsCaption | platform::kWsSysMenu);
  platform::Rect rect;
  ASSERT_TRUE(platform::GetWindowRect(hwnd, &rect));
  // The window is 418 by 256; (1000 − 418) / 2 = 291 and (800 − 256) / 2 = 272.
  EXPECT_EQ(rect, (platform::Rect{291, 272, 291 + 418, 272 + 256})) << "centred on the screen";
  EXPECT_EQ(platform::GetWindowFont(hwnd), platform::DefaultGuiFont());
  // Shown, active, and the first component that takes the focus has it.
  EXPECT_EQ(platform::GetActiveWindow(), hwnd);
  EXPECT_EQ(platform::GetFocus(), Handle(0x16010001));
}

TEST_F(WindowCreationTest, ContainersTakeTheirComponentsAndOrderOnlyTheirOwn) {
  Unit container = ProbeUnit(0x16010001, kUnitVisible | kUnitTabStop);
  // The container's pages are listed by unit id; 0x16010003 comes before 0x16010004, and the zero
  // between them is kept as given.
  container.component()->page_list = {0x16010003, 0, 0x16010004};
  // The last argument of the two inner probes names 0x16010001 as their parent, which the
  // GetParent checks below confirm.
  Start({WindowUnit(testing::CaptionedWindow()), container, ProbeUnit(0x16010002),
         ProbeUnit(0x16010003, kUnitVisible | kUnitTabStop, {}, 0x16010001),
         ProbeUnit(0x16010004, kUnitVisible | kUnitTabStop, {}, 0x16010001)});
  Load();
  platform::Hwnd outer = Handle(0x16010001);
  EXPECT_EQ(platform::GetParent(Handle(0x16010003)), outer);
  EXPECT_EQ(platform::GetParent(Handle(0x16010004)), outer);
  EXPECT_EQ(platform::GetParent(Handle(0x16010002)), WindowHandle());
  // Inside the container the first child is its own first component, not a top-level unit.
  EXPECT_EQ(platform::GetWindow(outer, platform::kGwChild), Handle(0x16010003));
  // At top level the container is followed by 0x16010002, so its inner components take no place in
  // the outer order.
  EXPECT_EQ(platform::GetWindow(outer, platform::kGwHwndNext), Handle(0x16010002));
  EXPECT_TRUE(platform::IsWindowVisible(Handle(0x16010003)));
  EXPECT_FALSE(platform::IsWindowVisible(Handle(0x16010004))) << "a later page starts hidden";
}

TEST_F(WindowCreationTest, CreationEventsComeZeroThenThreeThenFourUnlessTheWindowClosedItself) {
  // Events 0, 3 and 4 are each bound to routine 1, so each call logs "routine 1()".
  std::vector<EventBinding> events = {{0, 1}, {3, 1}, {4, 1}};
  Start({WindowUnit(testing::CaptionedWindow(), events), ProbeUnit(0x16010001)});
  Load();
  EXPECT_EQ(Entries("routine"),
            (std::vector<std::string>{"routine 1()", "routine 1()", "routine 1()"}));

  // The same window once more, closing itself in event 0.
  Log().clear();
  // Routine 1 now destroys the window from inside event 0; the IsWindow check keeps a second call
  // from destroying a handle already gone.
  testing::Hook(1) = [this](runtime::EventCall*) {
    if (platform::IsWindow(WindowHandle())) platform::DestroyWindow(WindowHandle());
  };
  // The call still reports success although the window is gone before creation ends.
  EXPECT_TRUE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  // Only event 0 ran; events 3 and 4 are skipped for the destroyed window.
  EXPECT_EQ(Entries("routine"), (std::vector<std::string>{"routine 1()"}));
  EXPECT_FALSE(Forms().AnyWindowOpen());
  EXPECT_EQ(state_.event_suspension, 0);
}

// A desktop on which the user asks to close the window as soon as it exists, while the program
// is still building its components: the back end reports the close (as the GTK and Win32 back
// ends report a close button) the moment the top-level window is made. Everything else is the
// headless back end's.
class EarlyCloseDriver final : public platform::Driver {
 public:
  // On the first non-child window created, posts a close system command before the headless driver
  // records the window; reported_ limits this to one post per driver.
  void OnWindowChanged(platform::Hwnd hwnd, platform::WindowChange change) override {
    if (change == platform::WindowChange::kCreated && !reported_ &&
        (platform::GetWindowLongPtr(hwnd, platform::kGwlStyle) & platform::kWsChild) == 0) {
      reported_ = true;
      platform::PostInput(hwnd, platform::kWmSysCommand, platform::kScClose, 0);
    }
    headless_.OnWindowChanged(hwnd, change);
  }
  // The remaining overrides hand each call to the headless driver unchanged.
  bool ProcessEvents(int timeout_ms) override { return headless_.ProcessEvents(timeout_ms); }
  void WakeUp() override { headless_.WakeUp(); }
  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    return headless_.ShowMessageBox(request);
  }
  void ClearClipboard() override { headless_.ClearClipboard(); }
  void SetClipboardText(std::string text) override { headless_.SetClipboardText(std::move(text)); }
  std::optional<std::string> ClipboardText() override { return headless_.ClipboardText(); }
  platform::Size ScreenSize() override { return headless_.ScreenSize(); }

 private:
  // Does all the real work; this class only adds the early close.
  platform::headless::HeadlessDriver headless_;
  bool reported_ = false;
};

// Events 0 to 4 all run routine 1, so any routine entry in the log would mean an event ran for the
// closed window.
TEST_F(WindowCreationTest, ACloseAskedForWhileTheWindowIsBuiltEndsItCleanly) {
  // Every event of the window has a handler; none may run for a window that is gone before
  // its creation ends (events are suspended while the close is handled).
  std::vector<EventBinding> events = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  Start({WindowUnit(testing::CaptionedWindow(), events), ProbeUnit(0x16010001),
         ProbeUnit(0x16010002)});
  // The driver is installed before Load so the close is posted while the window is still being
  // built.
  platform::SetDriver(std::make_shared<EarlyCloseDriver>());
  Load();
  EXPECT_TRUE(boxes_.empty()) << "no runtime error";
  EXPECT_FALSE(Forms().AnyWindowOpen());
  // Two create entries, one per probe.
  EXPECT_EQ(Entries("create").size(), 2u) << "the components were all built first";
  EXPECT_TRUE(Entries("routine").empty());
  EXPECT_TRUE(Entries("msg 8076").empty()) << "nothing is shown";
  EXPECT_EQ(state_.event_suspension, 0);
  // The program then ends as it does when its last window closes: the loop returns at once.
  runtime::RunMessageLoop();
  EXPECT_FALSE(Forms().AnyWindowOpen());

  // The same window loads again afterwards, with its events.
  platform::SetDriver(std::make_shared<platform::headless::HeadlessDriver>());
  // A plain headless driver again, so this window is not closed on creation.
  ASSERT_TRUE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  EXPECT_TRUE(Forms().AnyWindowOpen());
  // Events 1 and 2 do not run here: as other tests show, they come with closing and destroying,
  // and this window stays open.
  EXPECT_EQ(Entries("routine").size(), 3u) << "events 0, 3 and 4";
}

TEST_F(WindowCreationTest, AFailedCreationCleansUpAndIsReportedAtStart) {
  // Set before Start so the probe refuses to be created during the load.
  Probe().fail_creation = true;
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001)});
  EXPECT_FALSE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  EXPECT_FALSE(Forms().AnyWindowOpen());
  EXPECT_EQ(state_.event_suspension, 0) << "events are not left suspended";
  // Load turns the failure into exit code -1 and a message box.
  EXPECT_EQ(ExitCodeOf([this] { Load(); }), -1);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_NE(boxes_.back().text.find(runtime::kMsgStartWindowFailed), std::string::npos);
}

TEST_F(WindowCreationTest, UnknownTypesAndDamagedResourcesAreRefused) {
  Unit stranger = ProbeUnit(0x16010001);
  stranger.component()->type_tag = 0x00020009;  // no such library type
  Start({WindowUnit(testing::CaptionedWindow()), stranger});
  EXPECT_FALSE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));

  // Dropping the last byte of a valid resource is enough for Read to refuse the whole set.
  std::vector<std::uint8_t> damaged = resource_bytes_;
  damaged.pop_back();
  EXPECT_EQ(WindowFormSet::Read(damaged.data(), damaged.size()), nullptr);
}

TEST_F(WindowCreationTest, HandlersAreResolvedFromOffsets) {
  Start({WindowUnit(testing::CaptionedWindow()),
         ProbeUnit(0x16010001, kUnitVisible, {{0, 0}, {1, kNoHandler}, {2, 9}, {3, 2}})});
  Load();
  auto* probe = Object<ProbeComponent>(0x16010001);
  // Raise returns true only when a routine ran, and its arguments reach the routine as given,
  // logged as "routine 0(7,-1)".
  EXPECT_TRUE(probe->Raise(0, {7, -1}));
  EXPECT_FALSE(probe->Raise(1, {})) << "offset -1 is no handler";
  EXPECT_FALSE(probe->Raise(2, {})) << "an offset past the routines is no handler";
  EXPECT_TRUE(probe->Raise(3, {1, 2, 3, 4, 5}));
  EXPECT_FALSE(probe->Raise(5, {})) << "no entry for the event";
  EXPECT_EQ(Entries("routine"),
            (std::vector<std::string>{"routine 0(7,-1)", "routine 2(1,2,3,4,5)"}));

  // While the counter is above zero a bound event runs nothing; it is lowered again so the test
  // ends at zero.
  ++state_.event_suspension;
  EXPECT_FALSE(probe->Raise(0, {}));
  --state_.event_suspension;
}

TEST_F(WindowCreationTest, TypedEventsCarryArgumentRecordsAndA64BitResult) {
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001, kUnitVisible, {{6, 0}})});
  Load();
  // 0x123456789 needs 33 bits, so a result cut to 32 bits would read back as 0x23456789.
  testing::Hook(0) = [](runtime::EventCall* call) {
    call->has_result = true;
    call->result = 0x123456789ull;
  };
  TypedEventRecord record;
  record.window_id = kWindowId;
  record.unit_id = 0x16010001;
  record.event = 6;
  record.arg_count = 2;
  record.args[0] = runtime::ArgRecord::Int(-5);
  record.args[1] = runtime::ArgRecord::Int(8);
  // The callback returns 1 when the typed event reached a routine, and copies the result back into
  // the record.
  EXPECT_EQ(runtime::RuntimeCallbackEntry(runtime::kRequestRaiseTypedEvent,
                                          reinterpret_cast<std::intptr_t>(&record), 0),
            1);
  EXPECT_EQ(record.has_result, 1);
  EXPECT_EQ(record.result, 0x123456789ull);
  EXPECT_EQ(Entries("routine"), (std::vector<std::string>{"routine 0(-5,8)"}));

  // A record naming a window or a unit the set does not have is a runtime error.
  record.unit_id = 0x16010009;
  // Unit 0x16010009 is not in the set, so the request ends the program with -1 and a message box.
  EXPECT_EQ(ExitCodeOf([&record] {
              runtime::RuntimeCallbackEntry(runtime::kRequestRaiseTypedEvent,
                                            reinterpret_cast<std::intptr_t>(&record), 0);
            }),
            -1);
  EXPECT_NE(boxes_.back().text.find(runtime::kMsgEventUnitMissing), std::string::npos);
}

TEST_F(WindowCreationTest, CopiesShareTheEventsOfTheirOrigin) {
  Unit copy = ProbeUnit(0x16010002, kUnitVisible);
  // The copy has no bindings of its own; naming 0x16010001 as its origin makes event 0 run that
  // unit's routine 3.
  copy.component()->origin_unit = 0x16010001;
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001, kUnitVisible, {{0, 3}}),
         copy});
  Load();
  EXPECT_TRUE(Object<ProbeComponent>(0x16010002)->Raise(0, {4}));
  EXPECT_EQ(Entries("routine"), (std::vector<std::string>{"routine 3(4)"}));
}

TEST_F(WindowCreationTest, TypesWithoutTheEventFlagsRaiseNothing) {
  // Clearing the type's flags before Start leaves the binding in place, yet Raise runs nothing.
  Probe().flags = 0;
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001, kUnitVisible, {{0, 0}})});
  Load();
  EXPECT_FALSE(Object<ProbeComponent>(0x16010001)->Raise(0, {}));
}

TEST_F(WindowCreationTest, ClosingTheLastWindowEndsTheLoopOnlyOnceItRuns) {
  Start({WindowUnit(testing::CaptionedWindow(), {{2, 1}}), ProbeUnit(0x16010001)});
  Load();
  // Destroying the window before any loop runs raises event 2 (routine 1) but posts no quit
  // message.
  platform::DestroyWindow(WindowHandle());
  EXPECT_EQ(Entries("routine"), (std::vector<std::string>{"routine 1()"})) << "event 2";
  platform::Message message;
  EXPECT_FALSE(platform::PeekMessage(&message, platform::kNullHwnd, platform::kWmQuit,
                                     platform::kWmQuit, platform::kPmRemove))
      << "before the loop runs, no quit";

  // A second Load makes a new window; the close is queued and handled only inside RunMessageLoop.
  Load();
  platform::PostMessage(WindowHandle(), platform::kWmClose, 0, 0);
  runtime::RunMessageLoop();  // returns once the window is gone
  EXPECT_FALSE(Forms().AnyWindowOpen());
}

TEST_F(WindowCreationTest, AHandlerOfEventOneCanRefuseToClose) {
  Start({WindowUnit(testing::CaptionedWindow(), {{1, 1}}), ProbeUnit(0x16010001)});
  Load();
  // A routine that returns a result of 0 for event 1 keeps the window open.
  testing::Hook(1) = [](runtime::EventCall* call) {
    call->has_result = true;
    call->result = 0;
  };
  platform::SendMessage(WindowHandle(), platform::kWmClose, 0, 0);
  EXPECT_TRUE(Forms().AnyWindowOpen());
  // Without the hook the routine returns no result, and the close goes ahead.
  testing::Hook(1) = nullptr;
  platform::SendMessage(WindowHandle(), platform::kWmClose, 0, 0);
  EXPECT_FALSE(Forms().AnyWindowOpen());
}

TEST_F(WindowCreationTest, AModalWindowDisablesTheOthersUntilItCloses) {
  FormResource resource;
  // Two windows with the same units in one resource: the main one and 0x52010002.
  for (std::uint32_t id : {kWindowId, 0x52010002u}) {
    WindowRecord window;
    window.id = id;
    window.units = {WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001)};
    resource.windows.push_back(std::move(window));
  }
  StartWith(std::move(resource));
  Load();
  platform::Hwnd main = WindowHandle();
  // Opened modal with the main window as owner, which is disabled while the dialog exists.
  ASSERT_TRUE(Forms().CreateFormWindow(0x52010002, false, /*modal=*/true, main));
  // Component index 0 is the window unit itself, so this is the dialog's top-level handle.
  platform::Hwnd dialog = Forms().ComponentHandle(0x52010002, 0);
  EXPECT_FALSE(platform::IsWindowEnabled(main));
  EXPECT_EQ(platform::GetWindow(dialog, platform::kGwOwner), main);
  // Closing the dialog enables its owner again.
  platform::SendMessage(dialog, platform::kWmClose, 0, 0);
  EXPECT_TRUE(platform::IsWindowEnabled(main));
}

TEST_F(WindowCreationTest, ActivationOnlyLeavesAnOpenWindowAsItIs) {
  Start({WindowUnit(testing::CaptionedWindow()), ProbeUnit(0x16010001)});
  Load();
  platform::Hwnd first = WindowHandle();
  Log().clear();
  // With activate_only set and the window already open, nothing is created and the handle stays
  // the same.
  ASSERT_TRUE(
      Forms().CreateFormWindow(kWindowId, /*activate_only=*/true, false, platform::kNullHwnd));
  EXPECT_EQ(WindowHandle(), first);
  EXPECT_TRUE(Entries("create").empty());
  // Without activate_only the open window is destroyed and a new one made.
  ASSERT_TRUE(Forms().CreateFormWindow(kWindowId, false, false, platform::kNullHwnd));
  EXPECT_NE(WindowHandle(), first) << "otherwise it is made anew";
  EXPECT_FALSE(platform::IsWindow(first));
}

}  // namespace
}  // namespace quillan::ui
