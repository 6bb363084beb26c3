// Window classes and windows: registration, creation and destruction order, procedures and
// subclassing, text, relations, geometry, visibility, and what the back end is told.
#include <gtest/gtest.h>

#include <cctype>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_log.h"

namespace quillan::platform {
namespace {

using testing::kLoggingClass;
using testing::Log;
using testing::LoggedMessage;
using testing::LoggingProc;
using testing::PlatformTest;

using WindowTest = PlatformTest;

int other_class_calls = 0;
LResult OtherClassProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // Counts only kWmUser, so the test sees exactly which messages reached this class's procedure.
  if (message == kWmUser) ++other_class_calls;
  return DefWindowProc(hwnd, message, wparam, lparam);
}

// Refuses creation at WM_CREATE (or at WM_NCCREATE when the creation parameter is 1).
LResult RefusingProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  // Every message is logged, including the ones before and after a refusal.
  Log().Add(hwnd, message, wparam);
  const auto* create = reinterpret_cast<const CreateStruct*>(lparam);
  // lparam is read as a CreateStruct only once kWmNcCreate is matched. Returning 0 there refuses
  // creation before WM_CREATE; returning -1 at WM_CREATE refuses it after.
  if (message == kWmNcCreate && create->create_params == 1) return 0;
  if (message == kWmCreate) return -1;
  return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(WindowTest, ClassRegistration) {
  WindowClass other{"QuillanTestOther", OtherClassProc};
  EXPECT_NE(RegisterClass(other), 0);
  EXPECT_EQ(RegisterClass(WindowClass{"quillantestother", LoggingProc}), 0)
      << "names ignore ASCII case";
  // An empty class name and a null procedure are both refused.
  EXPECT_EQ(RegisterClass(WindowClass{"", LoggingProc}), 0);
  EXPECT_EQ(RegisterClass(WindowClass{"QuillanTestNoProc", nullptr}), 0);
  EXPECT_EQ(CreateWindowEx(0, "QuillanTestUnknown", "", 0, 0, 0, 1, 1, kNullHwnd, 0), kNullHwnd);

  // The window is found by a differently cased name, but GetClassName gives the spelling that was
  // registered.
  Hwnd hwnd = CreateWindowEx(0, "QUILLANTESTOTHER", "", 0, 0, 0, 1, 1, kNullHwnd, 0);
  ASSERT_NE(hwnd, kNullHwnd);
  EXPECT_EQ(GetClassName(hwnd), "QuillanTestOther");
  WindowClass found;
  ASSERT_TRUE(GetClassInfo("quillantestOTHER", &found));
  EXPECT_EQ(found.window_proc, OtherClassProc);
  // Unregistering is refused while a window of the class exists; once it is destroyed, the class
  // and its info are gone.
  EXPECT_FALSE(UnregisterClass("QuillanTestOther")) << "a window of the class exists";
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("QuillanTestOther"));
  EXPECT_FALSE(GetClassInfo("QuillanTestOther", &found));
}

TEST_F(WindowTest, MessagesGoToTheProcedureOfTheWindowsClass) {
  RegisterClass(WindowClass{"QuillanTestOther", OtherClassProc});
  other_class_calls = 0;
  Hwnd logging = MakeWindow();
  Hwnd other = CreateWindowEx(0, "QuillanTestOther", "", 0, 0, 0, 1, 1, kNullHwnd, 0);
  // Cleared so the creation messages are not compared.
  Log().Clear();
  PostMessage(other, kWmUser, 1, 0);
  PostMessage(logging, kWmUser, 2, 0);
  SendMessage(other, kWmUser, 3, 0);
  Message message;
  while (PeekMessage(&message, kNullHwnd, 0, 0, kPmRemove)) DispatchMessage(message);
  // Two calls: the posted one through dispatch and the sent one directly. The logging window gets
  // only its own message.
  EXPECT_EQ(other_class_calls, 2);
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{{logging, kWmUser, 2}}));
  DestroyWindow(other);
}

TEST_F(WindowTest, CreationMessagesAndRefusal) {
  Hwnd hwnd = MakeWindow(kNullHwnd, 0, "caption");
  EXPECT_EQ(Log().Entries(),
            (std::vector<LoggedMessage>{{hwnd, kWmNcCreate, 0}, {hwnd, kWmCreate, 0}}));
  EXPECT_EQ(GetWindowText(hwnd), "caption") << "kept from WM_NCCREATE by the default procedure";

  RegisterClass(WindowClass{"QuillanTestRefusing", RefusingProc});
  // A creation parameter of 0 refuses at WM_CREATE; 1 refuses at WM_NCCREATE.
  for (LongPtr refuse_early : {0, 1}) {
    Log().Clear();
    Hwnd refused =
        CreateWindowEx(0, "QuillanTestRefusing", "", 0, 0, 0, 1, 1, kNullHwnd, 0, refuse_early);
    EXPECT_EQ(refused, kNullHwnd);
    std::vector<LoggedMessage> log = Log().Entries();
    ASSERT_FALSE(log.empty());
    // CreateWindowEx returns null, so the handle of the attempted window is only known from the
    // log.
    Hwnd attempted = log[0].hwnd;
    EXPECT_FALSE(IsWindow(attempted));
    std::vector<LoggedMessage> expected{{attempted, kWmNcCreate, 0}};
    // A refused window still receives WM_DESTROY and WM_NCDESTROY. It is refused early only when
    // WM_CREATE never comes.
    if (refuse_early == 0) expected.push_back({attempted, kWmCreate, 0});
    expected.push_back({attempted, kWmDestroy, 0});
    expected.push_back({attempted, kWmNcDestroy, 0});
    EXPECT_EQ(log, expected);
  }
  EXPECT_TRUE(UnregisterClass("QuillanTestRefusing")) << "no refused window is left behind";
}

TEST_F(WindowTest, CreationNeedsAValidParentForAChild) {
  EXPECT_EQ(CreateWindowEx(0, kLoggingClass, "", kWsChild, 0, 0, 1, 1, kNullHwnd, 0), kNullHwnd);
  Hwnd gone = MakeWindow();
  DestroyWindow(gone);
  // A destroyed window is refused as parent of both a child and a pop-up.
  EXPECT_EQ(CreateWindowEx(0, kLoggingClass, "", kWsChild, 0, 0, 1, 1, gone, 0), kNullHwnd);
  EXPECT_EQ(CreateWindowEx(0, kLoggingClass, "", kWsPopup, 0, 0, 1, 1, gone, 0), kNullHwnd);
}

TEST_F(WindowTest, DestroyOrderOwnedFirstThenDestroyDownAndNcDestroyUp) {
  Hwnd parent = CreateWindowEx(0, kLoggingClass, "", 0, 0, 0, 100, 100, kNullHwnd, 0);
  Hwnd first = MakeWindow(parent);
  Hwnd grandchild = MakeWindow(first);
  Hwnd second = MakeWindow(parent);
  // The owner of a pop-up made with a child as its parent is that child's top-level window.
  Hwnd owned = CreateWindowEx(0, kLoggingClass, "", kWsPopup, 0, 0, 1, 1, second, 0);
  ASSERT_EQ(GetWindow(owned, kGwOwner), parent);
  Log().Clear();

  ASSERT_TRUE(DestroyWindow(parent));
  // Owned windows go first, each fully. WM_DESTROY then runs down the tree, parent first, in
  // sibling order. WM_NCDESTROY runs back up, deepest first, with the parent last.
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{
                                 {owned, kWmDestroy, 0},
                                 {owned, kWmNcDestroy, 0},
                                 {parent, kWmDestroy, 0},
                                 {first, kWmDestroy, 0},
                                 {grandchild, kWmDestroy, 0},
                                 {second, kWmDestroy, 0},
                                 {grandchild, kWmNcDestroy, 0},
                                 {first, kWmNcDestroy, 0},
                                 {second, kWmNcDestroy, 0},
                                 {parent, kWmNcDestroy, 0},
                             }));
  for (Hwnd hwnd : {parent, first, grandchild, second, owned}) EXPECT_FALSE(IsWindow(hwnd));
  // A second destroy of the same handle fails.
  EXPECT_FALSE(DestroyWindow(parent));
}

// Checks at WM_DESTROY that the window's children still exist.
std::vector<bool> children_alive_at_destroy;
LResult ProbeProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmDestroy) {
    Hwnd child = GetWindow(hwnd, kGwChild);
    // Records whether the first child is still a live window.
    children_alive_at_destroy.push_back(child != kNullHwnd && IsWindow(child));
    // Destroying a window that is already being destroyed does nothing.
    EXPECT_FALSE(DestroyWindow(hwnd));
  }
  return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(WindowTest, ChildrenExistWhileTheParentHandlesWmDestroy) {
  RegisterClass(WindowClass{"QuillanTestProbe", ProbeProc});
  children_alive_at_destroy.clear();
  Hwnd parent = CreateWindowEx(0, "QuillanTestProbe", "", 0, 0, 0, 1, 1, kNullHwnd, 0);
  MakeWindow(parent);
  DestroyWindow(parent);
  // One entry, because only the parent uses ProbeProc; its child is of the logging class.
  EXPECT_EQ(children_alive_at_destroy, std::vector<bool>{true});
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
  Hwnd hwnd = MakeWindow();
  // Starts true, so a false result proves that the other thread's call returned false.
  bool destroyed = true;
  std::thread other([&] { destroyed = DestroyWindow(hwnd); });
  other.join();
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WindowTest, DefaultCloseDestroysTheWindow) {
  Hwnd hwnd = MakeWindow();
  Hwnd child = MakeWindow(hwnd);
  // The default handling of WM_CLOSE destroys the window along with its child.
  SendMessage(hwnd, kWmClose, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(child));
}

WindowProc upper_case_previous = nullptr;
// A subclass that stores texts in upper case and hands everything to the class procedure.
LResult UpperCaseProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmSetText) {
    // The upper-case copy lives until the call returns, so the pointer handed on stays valid while
    // the class procedure copies it.
    std::string upper(reinterpret_cast<const char*>(lparam));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return CallWindowProc(upper_case_previous, hwnd, message, wparam,
                          reinterpret_cast<LParam>(upper.c_str()));
  }
  return CallWindowProc(upper_case_previous, hwnd, message, wparam, lparam);
}

TEST_F(WindowTest, WindowTextGoesThroughTheProcedure) {
  Hwnd hwnd = MakeWindow();
  const std::string gbk = "\xBC\xD3\xC3\xDC text";  // GBK bytes pass unchanged
  ASSERT_TRUE(SetWindowText(hwnd, gbk));
  EXPECT_EQ(GetWindowText(hwnd), gbk);
  EXPECT_EQ(GetWindowTextLength(hwnd), static_cast<int>(gbk.size()));

  char small[4] = {'x', 'x', 'x', 'x'};
  // A buffer size of 3 copies two bytes and a terminating zero and returns 2.
  EXPECT_EQ(SendMessage(hwnd, kWmGetText, 3, reinterpret_cast<LParam>(small)), 2);
  EXPECT_EQ(std::string(small, 3), std::string("\xBC\xD3\0", 3));
  EXPECT_EQ(small[3], 'x') << "nothing written past the buffer size";

  // Text stops at the first NUL, so the 8-byte string sets just "cut".
  SetWindowText(hwnd, std::string("cut\0here", 8));
  EXPECT_EQ(GetWindowText(hwnd), "cut");

  // Subclassing returns the previous procedure, here the logging class's, which UpperCaseProc then
  // forwards to.
  upper_case_previous = reinterpret_cast<WindowProc>(
      SetWindowLongPtr(hwnd, kGwlpWndProc, reinterpret_cast<LongPtr>(UpperCaseProc)));
  EXPECT_EQ(upper_case_previous, LoggingProc);
  // A null procedure is refused and 0 returned, and UpperCaseProc stays installed, as the next
  // text shows.
  EXPECT_EQ(SetWindowLongPtr(hwnd, kGwlpWndProc, 0), 0) << "a window keeps a procedure";
  SetWindowText(hwnd, "mixed Case");
  EXPECT_EQ(GetWindowText(hwnd), "MIXED CASE");

  DestroyWindow(hwnd);
  // After destruction, setting text fails and reading it gives an empty string.
  EXPECT_FALSE(SetWindowText(hwnd, "x"));
  EXPECT_EQ(GetWindowText(hwnd), "");
}

TEST_F(WindowTest, RelationsAndSiblingOrder) {
  Hwnd top = MakeWindow();
  Hwnd other_top = MakeWindow();
  Hwnd a = MakeWindow(top);
  Hwnd b = MakeWindow(top);
  Hwnd c = MakeWindow(top);
  Hwnd popup = CreateWindowEx(0, kLoggingClass, "", kWsPopup, 0, 0, 1, 1, top, 0);
  Hwnd overlapped = CreateWindowEx(0, kLoggingClass, "", 0, 0, 0, 1, 1, top, 0);

  // Children are ordered by creation: a first, then b, then c.
  EXPECT_EQ(GetWindow(top, kGwChild), a);
  EXPECT_EQ(GetWindow(a, kGwHwndNext), b);
  EXPECT_EQ(GetWindow(c, kGwHwndPrev), b);
  EXPECT_EQ(GetWindow(b, kGwHwndLast), c);
  EXPECT_EQ(GetWindow(c, kGwHwndNext), kNullHwnd);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(popup), top) << "a pop-up's parent is its owner";
  // An overlapped window given a parent has no parent, only an owner.
  EXPECT_EQ(GetParent(overlapped), kNullHwnd);
  EXPECT_EQ(GetWindow(overlapped, kGwOwner), top);
  EXPECT_EQ(GetWindowThreadId(a), GetCurrentThreadId());

  Hwnd grandchild = MakeWindow(a);
  EXPECT_TRUE(IsChild(top, grandchild));
  EXPECT_FALSE(IsChild(other_top, grandchild));

  // SetParent returns the old parent, and b becomes top's first child.
  EXPECT_EQ(SetParent(a, other_top), top);
  EXPECT_EQ(GetWindow(top, kGwChild), b);
  EXPECT_EQ(GetParent(a), other_top);
  EXPECT_TRUE(IsChild(other_top, grandchild));
  // Refused because grandchild lies below other_top, which stays top-level.
  EXPECT_EQ(SetParent(other_top, grandchild), kNullHwnd) << "no window under its descendant";
  EXPECT_EQ(GetParent(other_top), kNullHwnd);
}

TEST_F(WindowTest, WindowValues) {
  Hwnd top = MakeWindow();
  Hwnd child = CreateWindowEx(kWsExClientEdge, kLoggingClass, "", kWsChild | kWsTabStop, 0, 0, 1, 1,
                              top, 120);
  EXPECT_EQ(GetWindowLongPtr(child, kGwlpId), 120);
  EXPECT_EQ(GetWindowLongPtr(child, kGwlStyle), static_cast<LongPtr>(kWsChild | kWsTabStop));
  EXPECT_EQ(GetWindowLongPtr(child, kGwlExStyle), static_cast<LongPtr>(kWsExClientEdge));
  EXPECT_EQ(GetWindowLongPtr(child, kGwlpHwndParent), HwndToLParam(top));
  // Returns the previous user data, 0.
  EXPECT_EQ(SetWindowLongPtr(child, kGwlpUserData, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(child, kGwlpUserData), 0x1234);
  // An unknown index reads as 0.
  EXPECT_EQ(GetWindowLongPtr(child, 99), 0);
}

TEST_F(WindowTest, GeometryIsRelativeToTheParentsClientArea) {
  automation().SetScreenSize(Size{1280, 1024});
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), 1280);
  EXPECT_EQ(GetSystemMetrics(kSmCyScreen), 1024);

  Hwnd top = MakeWindow();
  ASSERT_TRUE(MoveWindow(top, 100, 50, 400, 300));
  Hwnd child = MakeWindow(top);
  Log().Clear();
  MoveWindow(child, 10, 20, 100, 50);  // same size as made
  MoveWindow(child, 10, 20, 30, 40);
  MoveWindow(child, 10, 20, 30, 40);
  // The first move changes only the position, so WM_MOVE is sent. The second changes only the
  // size, so WM_SIZE is sent. The third changes nothing and sends nothing.
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{{child, kWmWindowPosChanged, 0},
                                                         {child, kWmMove, 0},
                                                         {child, kWmWindowPosChanged, 0},
                                                         {child, kWmSize, 0}}));
  Hwnd grandchild = MakeWindow(child);
  MoveWindow(grandchild, 1, 2, 5, 6);

  Rect rect;
  ASSERT_TRUE(GetWindowRect(grandchild, &rect));
  // top at (100,50), child at 10,20 and grandchild at 1,2 give 111,72. The size 5 by 6 gives
  // 116,78.
  EXPECT_EQ(rect, (Rect{111, 72, 116, 78}));
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect, (Rect{0, 0, 30, 40}));
  Point point{3, 4};
  ASSERT_TRUE(ClientToScreen(child, &point));
  // (3,4) in the child is 110+3, 70+4.
  EXPECT_EQ(point, (Point{113, 74}));
  ASSERT_TRUE(ScreenToClient(grandchild, &point));
  // 113-111 and 74-72.
  EXPECT_EQ(point, (Point{2, 2}));
}

TEST_F(WindowTest, VisibilityAndEnabling) {
  Hwnd top = MakeWindow();
  Hwnd child = MakeWindow(top, kWsVisible);
  EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
  Log().Clear();
  // ShowWindow returns whether the window was visible before: false on the first show, then true.
  EXPECT_FALSE(ShowWindow(top, kSwShow));
  EXPECT_TRUE(ShowWindow(top, kSwShowNa));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, kSwShowMinimized));
  EXPECT_TRUE(IsIconic(top));
  ShowWindow(top, kSwShowMaximized);
  EXPECT_TRUE(IsZoomed(top));
  EXPECT_FALSE(IsIconic(top));
  ShowWindow(top, kSwRestore);
  EXPECT_FALSE(IsZoomed(top));
  EXPECT_TRUE(ShowWindow(top, kSwHide));
  EXPECT_FALSE(IsWindowVisible(child));

  // EnableWindow returns whether the window was disabled before: false, then true, then true.
  EXPECT_FALSE(EnableWindow(child, false));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, false));
  EXPECT_TRUE(EnableWindow(child, true));
  EXPECT_TRUE(IsWindowEnabled(child));
  // Only changes are announced.
  EXPECT_EQ(Log().Entries(), (std::vector<LoggedMessage>{{top, kWmShowWindow, 1},
                                                         {top, kWmShowWindow, 0},
                                                         {child, kWmEnable, 0},
                                                         {child, kWmEnable, 1}}));
}

struct Change {
  Hwnd hwnd;
  WindowChange change;
  friend bool operator==(const Change&, const Change&) = default;
};

// A back end that records what it is told.
class ChangeRecorder final : public Driver {
 public:
  // Both OnWindowChanged and changes() take the mutex, and changes() returns a copy made under it.
  void OnWindowChanged(Hwnd hwnd, WindowChange change) override {
    std::lock_guard lock(mutex_);
    changes_.push_back({hwnd, change});
  }
  // Everything else is a no-op: no events, every message box answers OK, the clipboard is empty,
  // and the screen is 800 by 600.
  bool ProcessEvents(int) override { return false; }
  void WakeUp() override {}
  int ShowMessageBox(const MessageBoxRequest&) override { return kIdOk; }
  void ClearClipboard() override {}
  void SetClipboardText(std::string) override {}
  std::optional<std::string> ClipboardText() override { return std::nullopt; }
  Size ScreenSize() override { return {800, 600}; }

  std::vector<Change> changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

 private:
  std::mutex mutex_;
  std::vector<Change> changes_;
};

TEST_F(WindowTest, TheBackEndIsToldOfEveryChange) {
  auto recorder = std::make_shared<ChangeRecorder>();
  SetDriver(recorder);
  // Screen metrics now come from the recorder's ScreenSize.
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), 800);
  Hwnd top = CreateWindowEx(0, kLoggingClass, "", 0, 0, 0, 10, 10, kNullHwnd, 0);
  Hwnd child = CreateWindowEx(0, kLoggingClass, "", kWsChild, 0, 0, 5, 5, top, 1);
  SetWindowText(child, "x");
  ShowWindow(top, kSwShow);
  EnableWindow(child, false);
  MoveWindow(child, 1, 1, 5, 5);
  SetParent(child, kNullHwnd);
  SetWindowLongPtr(child, kGwlStyle, kWsChild | kWsBorder);
  SetWindowLongPtr(child, kGwlpUserData, 1);  // not shown, so not told
  DestroyWindow(child);
  DestroyWindow(top);
  // One entry per change, in call order. Destruction is reported for the child, then for top.
  EXPECT_EQ(recorder->changes(), (std::vector<Change>{
                                     {top, WindowChange::kCreated},
                                     {child, WindowChange::kCreated},
                                     {child, WindowChange::kText},
                                     {top, WindowChange::kVisibility},
                                     {child, WindowChange::kEnabled},
                                     {child, WindowChange::kGeometry},
                                     {child, WindowChange::kParent},
                                     {child, WindowChange::kStyle},
                                     {child, WindowChange::kDestroyed},
                                     {top, WindowChange::kDestroyed},
                                 }));
}

}  // namespace
}  // namespace quillan::platform
