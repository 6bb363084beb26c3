// The GTK back end in process, on the test desktop (run under tests/gui/xvfb_session.py; the
// tests skip themselves where there is no display): waiting and waking across threads,
// changes made on other threads, the clipboard, message boxes, and what the widgets show.
#include "platform/gtk/gtk_driver.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace quillan::platform::gtk {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr char kWindowClass[] = "GtkDriverTestWindow";

LResult PlainWindowProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  return DefWindowProc(hwnd, message, wparam, lparam);
}

// Ends a wait that would otherwise never end, and remembers that it had to.
class Watchdog {
 public:
  // The thread starts at once and waits on `done_signal_` for up to `limit`. This only works
  // because `thread_` is declared last, so the mutex, condition variable and `done_` exist before
  // the lambda runs. If `Stop` has not set `done_` by then, the thread records `fired_` and wakes
  // GTK's default main context, so a blocked infinite wait returns.
  explicit Watchdog(milliseconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          // `wait_for` with a predicate re-checks `done_` after spurious wake-ups and returns
          // false only when the limit passes with `done_` still false.
          if (!done_signal_.wait_for(lock, limit, [this] { return done_; })) {
            fired_ = true;
            g_main_context_wakeup(g_main_context_default());
          }
        }) {}
  // Joins the thread even when a failed assertion left the test before its own `Stop`; a second
  // `Stop` finds the thread no longer joinable and just returns `fired_`.
  ~Watchdog() { Stop(); }
  // `done_` is set under the mutex so the waiter cannot check the predicate, miss the change and
  // then sleep out the full limit. The join makes `fired_` final before it is returned.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_signal_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_signal_;
  bool done_ = false;
  // Written only by the watchdog thread; `Stop` reads it after the join.
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// One driver serves the whole suite. Each test may make one top-level window in `top_`, which
// `TearDown` destroys.
class GtkDriverTest : public ::testing::Test {
 protected:
  // When `Create` returns null there is no display: no driver is installed, nothing is registered,
  // and `SetUp` skips every test. Otherwise the driver becomes the layer's current driver and the
  // test window class is registered once, for all tests.
  static void SetUpTestSuite() {
    driver_ = GtkDriver::Create();
    if (!driver_) return;
    SetDriver(driver_);
    WindowClass window_class;
    window_class.class_name = kWindowClass;
    window_class.window_proc = PlainWindowProc;
    RegisterClass(window_class);
  }
  // Clears the layer's current driver first, then drops the suite's own pointer.
  static void TearDownTestSuite() {
    SetDriver(nullptr);
    driver_.reset();
  }
  void SetUp() override {
    if (!driver_) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    // Tests that destroy their window themselves set `top_` back to null, so it is not destroyed
    // twice.
    if (top_ != kNullHwnd) DestroyWindow(top_);
  }

  // A shown top-level window with a client area of 300x200.
  Hwnd MakeWindow(const char* gbk_title) {
    // The rect holds edges, so 100..400 by 100..300 is the 300x200 client area.
    // `AdjustWindowRectEx` grows it by the caption and frame, so the outer size passed on yields
    // that client area.
    Rect rect{100, 100, 400, 300};
    AdjustWindowRectEx(&rect, kWsCaption | kWsSysMenu, 0);
    top_ = CreateWindowEx(0, kWindowClass, gbk_title, kWsCaption | kWsSysMenu, rect.left, rect.top,
                          rect.Width(), rect.Height(), kNullHwnd, 0);
    ShowWindow(top_, kSwShow);
    return top_;
  }

  // The rect's `right` and `bottom` are passed as width and height: {10, 10, 100, 20} is a 100x20
  // control at (10, 10). The parent is `top_`, so `MakeWindow` must be called first.
  Hwnd MakeChild(std::string_view class_name, std::uint32_t style, Rect rect,
                 std::string_view text = "") {
    return CreateWindowEx(0, class_name, text, kWsChild | kWsVisible | style, rect.left, rect.top,
                          rect.right, rect.bottom, top_, 0);
  }

  // Pumps until the condition holds (or two seconds pass).
  template <typename Condition>
  static bool PumpUntil(Condition condition) {
    auto deadline = steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
      // The condition is tested before any pumping, so one that already holds returns at once.
      // Each turn pumps for at most 10 ms.
      if (steady_clock::now() > deadline) return false;
      driver_->ProcessEvents(10);
    }
    return true;
  }

  // Returns the last top-level whose UTF-8 title matches, or null. The list from GTK holds no
  // references of its own, so freeing the list alone is enough.
  static GtkWindow* GtkWindowTitled(const char* utf8_title) {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
      const char* title = gtk_window_get_title(GTK_WINDOW(window->data));
      if (title != nullptr && std::string(title) == utf8_title) found = GTK_WINDOW(window->data);
    }
    g_list_free(windows);
    return found;
  }

  // The first widget of a type inside `root`, internal children included.
  static GtkWidget* FindWidget(GtkWidget* root, GType type) {
    // Depth-first and pre-order; the root itself counts, as do widgets of subtypes of `type`.
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type)) return root;
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    struct Search {
      GType type;
      GtkWidget* found = nullptr;
    } search{type};
    // `forall`, unlike `foreach`, also visits internal children such as a combo box's entry. Once
    // something is found, the remaining siblings are still visited but not searched. The
    // capture-less lambda converts to the C callback type.
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget* child, gpointer data) {
          auto* search = static_cast<Search*>(data);
          if (search->found == nullptr) search->found = FindWidget(child, search->type);
        },
        &search);
    return search.found;
  }

  static std::shared_ptr<GtkDriver> driver_;
  Hwnd top_ = kNullHwnd;
};

std::shared_ptr<GtkDriver> GtkDriverTest::driver_;

TEST_F(GtkDriverTest, EventsArePumpedOnTheGtkThreadOnly) {
  // `ProcessEvents(0)` pumps without waiting. On the suite's own thread it reports true; from
  // another thread the test expects false.
  EXPECT_TRUE(driver_->ProcessEvents(0));
  bool elsewhere = true;
  std::thread([&elsewhere] { elsewhere = driver_->ProcessEvents(0); }).join();
  EXPECT_FALSE(elsewhere) << "another thread waits by itself";
}

TEST_F(GtkDriverTest, WaitsEndOnWakeUpBeforeOrDuringThemAndOnTimeout) {
  // Drains whatever is queued, so each later wait can end only through a wake-up or its timeout.
  for (int turn = 0; turn < 20; ++turn) driver_->ProcessEvents(0);
  // If any of the infinite waits below misses its wake-up, the watchdog ends it after three
  // seconds, and `Stop` then reports true.
  Watchdog watchdog(milliseconds(3000));
  // A wake-up made before the wait must be kept, so that this `ProcessEvents(-1)` returns.
  driver_->WakeUp();
  driver_->ProcessEvents(-1);
  // This wake-up comes 100 ms into the second infinite wait.
  std::thread waker([] {
    std::this_thread::sleep_for(milliseconds(100));
    driver_->WakeUp();
  });
  driver_->ProcessEvents(-1);
  waker.join();
  auto start = steady_clock::now();
  // A 100 ms timeout with nothing to do must end well within two seconds.
  driver_->ProcessEvents(100);
  EXPECT_LT(steady_clock::now() - start, milliseconds(2000));
  EXPECT_FALSE(watchdog.Stop()) << "a wait did not end until the watchdog woke it";
}

TEST_F(GtkDriverTest, GetMessageWakesForAMessageFromAnotherThread) {
  // The test thread is the GTK thread and will block in `GetMessage`.
  const ThreadId self = GetCurrentThreadId();
  Watchdog watchdog(milliseconds(3000));
  std::thread poster([self] {
    std::this_thread::sleep_for(milliseconds(50));
    // The 50 ms delay lets `GetMessage` block first, so the post has to wake a running wait.
    PostThreadMessage(self, kWmApp + 7, 42, 0);
  });
  Message message;
  // Without the wake-up GetMessage would sit in GTK's loop; the watchdog's wake-up alone
  // does not make a message.
  ASSERT_EQ(GetMessage(&message, kNullHwnd, 0, 0), 1);
  poster.join();
  EXPECT_EQ(message.message, kWmApp + 7);
  EXPECT_EQ(message.wparam, 42u);
  EXPECT_FALSE(watchdog.Stop());
}

TEST_F(GtkDriverTest, ChangesFromAnotherThreadAreShownOnTheGtkThread) {
  MakeWindow("threads");
  Hwnd label = MakeChild(kStaticClass, kSsLeft, {10, 10, 100, 20}, "text");
  // Set on the GTK thread, so it is shown at once and gives the baseline checked below.
  SetAccessibleName(label, "before");
  GtkWindow* window = GtkWindowTitled("threads");
  ASSERT_NE(window, nullptr);
  GtkWidget* shown = FindWidget(GTK_WIDGET(window), GTK_TYPE_LABEL);
  ASSERT_NE(shown, nullptr);
  AtkObject* accessible = gtk_widget_get_accessible(shown);
  // The name is set as GBK bytes from another thread. The test expects the accessible name to stay
  // unchanged until the GTK thread pumps.
  std::thread([label] { SetAccessibleName(label, "\xD6\xD0"); }).join();
  EXPECT_STREQ(atk_object_get_name(accessible), "before") << "GTK is not touched from there";
  // Pumps until the name appears converted to UTF-8.
  EXPECT_TRUE(PumpUntil([&] { return std::string(atk_object_get_name(accessible)) == "中"; }));
}

TEST_F(GtkDriverTest, ClipboardHoldsGbkTextAsUtf8) {
  // GBK bytes with a CRLF line break. The desktop clipboard is expected to hold UTF-8 with a bare
  // LF, and reading it back through the driver restores the CRLF and the GBK bytes.
  driver_->SetClipboardText("\xD6\xD0\r\nx");
  gchar* desktop = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(desktop, nullptr);
  EXPECT_STREQ(desktop, "中\nx");
  g_free(desktop);
  EXPECT_EQ(driver_->ClipboardText(), "\xD6\xD0\r\nx");

  // Asked from another thread, the GTK thread answers while it pumps.
  auto elsewhere = std::async(std::launch::async, [] { return driver_->ClipboardText(); });
  // `wait_for(0)` polls the future without blocking, so every turn pumps while the other thread
  // waits for its answer.
  EXPECT_TRUE(
      PumpUntil([&] { return elsewhere.wait_for(milliseconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(elsewhere.get(), "\xD6\xD0\r\nx");

  // Text put on the clipboard from the GTK side: with a character GBK cannot encode,
  // `ClipboardText` gives nullopt instead of a partial text.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "x😀", -1);
  EXPECT_EQ(driver_->ClipboardText(), std::nullopt) << "GBK cannot hold the emoji";
  driver_->ClearClipboard();
  EXPECT_EQ(driver_->ClipboardText(), std::nullopt);
}

TEST_F(GtkDriverTest, MessageBoxFromAnotherThreadIsShownAndAnswered) {
  // The box runs its own loop on the GTK thread; what looks at it and answers it runs there.
  struct Seen {
    bool shown = false;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    std::vector<std::string> labels;
    bool deletable = true;
    std::string focused;
  } seen;
  // A 20 ms timer on the default main context, which also runs inside the box's own loop. It keeps
  // firing until a message dialog with the expected title exists, records what it shows, answers
  // Retry and removes itself.
  const guint looker = g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        GtkWindow* dialog = GtkWindowTitled("文");
        if (dialog == nullptr || !GTK_IS_MESSAGE_DIALOG(dialog)) return G_SOURCE_CONTINUE;
        auto* seen = static_cast<Seen*>(data);
        seen->shown = true;
        g_object_get(dialog, "message-type", &seen->type, nullptr);
        // One label per response id, in order; a missing button is recorded as an empty string so
        // the list always has three entries.
        for (int id : {kIdAbort, kIdRetry, kIdIgnore}) {
          GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), id);
          seen->labels.push_back(button == nullptr ? "" : gtk_button_get_label(GTK_BUTTON(button)));
        }
        seen->deletable = gtk_window_get_deletable(dialog);
        GtkWidget* focus = gtk_window_get_focus(dialog);
        if (GTK_IS_BUTTON(focus)) seen->focused = gtk_button_get_label(GTK_BUTTON(focus));
        // Answering ends the box's loop, so the worker's `MessageBox` returns this id.
        gtk_dialog_response(GTK_DIALOG(dialog), kIdRetry);
        return G_SOURCE_REMOVE;
      },
      &seen);
  // `MessageBox` is called on a worker thread; its result comes back through the future while the
  // test thread pumps.
  auto answer = std::async(std::launch::async, [] {
    return MessageBox(kNullHwnd, "\xD6\xD0", "\xCE\xC4",
                      kMbAbortRetryIgnore | kMbIconHand | kMbDefButton3);
  });
  const bool answered =
      PumpUntil([&] { return answer.wait_for(milliseconds(0)) == std::future_status::ready; });
  // If the box never appeared, the timer is still registered and would write into `seen` after the
  // test returns. If it did appear, the timer has already removed itself and must not be removed
  // again.
  if (!seen.shown) g_source_remove(looker);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answer.get(), kIdRetry);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.type, GTK_MESSAGE_ERROR);
  EXPECT_EQ(seen.labels, (std::vector<std::string>{"中止", "重试", "忽略"}));
  EXPECT_FALSE(seen.deletable) << "no Cancel: the box cannot be closed";
  EXPECT_EQ(seen.focused, "忽略") << "the third button is the default";
}

TEST_F(GtkDriverTest, CaretMovesByTheLinesTheTextViewWraps) {
  MakeWindow("wrap");
  const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
  // The 80-pixel width makes the single text line wrap into several display lines.
  Hwnd edit = MakeChild(kEditClass, kEsMultiLine, {10, 10, 80, 120}, text);
  GtkWidget* view = FindWidget(GTK_WIDGET(GtkWindowTitled("wrap")), GTK_TYPE_TEXT_VIEW);
  ASSERT_NE(view, nullptr);
  // Wrapping depends on the width, so line moves are only asked for once the view is mapped and
  // has a real allocation.
  ASSERT_TRUE(PumpUntil(
      [&] { return gtk_widget_get_mapped(view) && gtk_widget_get_allocated_width(view) > 1; }));
  // From offset 0, one display line down; the result is a byte offset inside the text.
  const std::optional<std::size_t> second_line = driver_->CaretAfterLineMove(edit, 0, 1);
  ASSERT_TRUE(second_line.has_value());
  EXPECT_GT(*second_line, 0u) << "one text line, wrapped into several";
  EXPECT_LT(*second_line, text.size());
  EXPECT_EQ(driver_->CaretAfterLineMove(edit, *second_line, -1), 0u);
  EXPECT_EQ(driver_->CaretAfterLineMove(edit, text.size(), 1), text.size())
      << "no line below the last";
  Hwnd single = MakeChild(kEditClass, 0, {10, 140, 80, 22}, "x");
  // A single-line edit has no lines to move between, so the driver gives nullopt.
  EXPECT_EQ(driver_->CaretAfterLineMove(single, 0, 1), std::nullopt);
}

TEST_F(GtkDriverTest, ControlsKeepToTheirRectanglesWhateverTheirText) {
  MakeWindow("fit");
  const std::string long_text(300, 'W');
  // Each control's text is far wider than its rectangle, which must still bound the widget.
  MakeChild(kStaticClass, kSsLeft, {10, 10, 40, 22}, long_text);
  MakeChild(kEditClass, kWsBorder, {10, 40, 30, 22}, long_text);
  // The combo's rect height of 160 covers its dropped list; the widget itself is expected to be 22
  // pixels high.
  Hwnd combo = MakeChild(kComboBoxClass, kCbsDropDownList, {10, 70, 50, 160});
  SendMessage(combo, kCbAddString, 0, reinterpret_cast<LParam>(long_text.c_str()));
  SendMessage(combo, kCbSetCurSel, 0, 0);
  GtkWidget* window = GTK_WIDGET(GtkWindowTitled("fit"));
  struct Expected {
    GType type;
    int width;
    int height;
  };
  for (const Expected& expected :
       {Expected{GTK_TYPE_FRAME, 40, 22}, Expected{GTK_TYPE_ENTRY, 30, 22},
        Expected{GTK_TYPE_COMBO_BOX, 50, 22}}) {
    GtkWidget* widget = FindWidget(window, expected.type);
    ASSERT_NE(widget, nullptr) << g_type_name(expected.type);
    // Allocation happens only after pumping, so each check waits for a real width first.
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_allocated_width(widget) > 1; }));
    EXPECT_EQ(gtk_widget_get_allocated_width(widget), expected.width) << g_type_name(expected.type);
    EXPECT_EQ(gtk_widget_get_allocated_height(widget), expected.height)
        << g_type_name(expected.type);
  }
}

TEST_F(GtkDriverTest, PasswordBoxesShowTheirPasswordCharacter) {
  MakeWindow("password");
  Hwnd edit = MakeChild(kEditClass, kEsPassword, {10, 10, 100, 22}, "secret");
  GtkEntry* entry = GTK_ENTRY(FindWidget(GTK_WIDGET(GtkWindowTitled("password")), GTK_TYPE_ENTRY));
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(gtk_entry_get_text(entry), "secret");
  EXPECT_FALSE(gtk_entry_get_visibility(entry));
  // A password edit hides its text with '*' until told otherwise.
  EXPECT_EQ(gtk_entry_get_invisible_char(entry), gunichar{'*'});
  SendMessage(edit, kEmSetPasswordChar, '#', 0);
  EXPECT_EQ(gtk_entry_get_invisible_char(entry), gunichar{'#'});
  // A password character of zero shows the text again.
  SendMessage(edit, kEmSetPasswordChar, 0, 0);
  EXPECT_TRUE(gtk_entry_get_visibility(entry));
}

TEST_F(GtkDriverTest, ComboBoxesShowItemsCurrentItemAndTheirField) {
  MakeWindow("combo");
  Hwnd list = MakeChild(kComboBoxClass, kCbsDropDownList, {10, 10, 120, 160});
  Hwnd field = MakeChild(kComboBoxClass, kCbsDropDown, {10, 40, 120, 160});
  for (Hwnd combo : {list, field}) {
    for (const char* item : {"one", "\xB6\xFE"}) {  // 二
      SendMessage(combo, kCbAddString, 0, reinterpret_cast<LParam>(item));
    }
    SendMessage(combo, kCbSetCurSel, 1, 0);
  }
  GtkWidget* window = GTK_WIDGET(GtkWindowTitled("combo"));
  std::vector<GtkComboBox*> shown;
  // Only the direct children of the fixed container are counted, which are the two combo boxes
  // made above.
  gtk_container_forall(
      GTK_CONTAINER(FindWidget(window, GTK_TYPE_FIXED)),
      [](GtkWidget* child, gpointer out) {
        if (GTK_IS_COMBO_BOX(child)) {
          static_cast<std::vector<GtkComboBox*>*>(out)->push_back(GTK_COMBO_BOX(child));
        }
      },
      &shown);
  ASSERT_EQ(shown.size(), 2u);
  for (GtkComboBox* combo : shown) {
    EXPECT_EQ(gtk_combo_box_get_active(combo), 1);
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 2);
  }
  // Their order among the children is not relied on; the one with an entry is picked by that
  // property.
  GtkComboBox* with_entry = gtk_combo_box_get_has_entry(shown[0]) ? shown[0] : shown[1];
  GtkEntry* entry = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(with_entry)));
  EXPECT_STREQ(gtk_entry_get_text(entry), "二");
  int start = 0;
  int end = 0;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end);
  // Choosing item 1 fills the entry and selects its whole text, one character: [0, 1).
  EXPECT_EQ(std::pair(start, end), std::pair(0, 1)) << "the control selects the chosen item";
  SetWindowText(field, "typed");
  EXPECT_STREQ(gtk_entry_get_text(entry), "typed");
  // A current selection of -1 empties the drop-down list's choice.
  SendMessage(list, kCbSetCurSel, static_cast<WParam>(-1), 0);
  EXPECT_EQ(gtk_combo_box_get_active(gtk_combo_box_get_has_entry(shown[0]) ? shown[1] : shown[0]),
            -1);
}

TEST_F(GtkDriverTest, TopLevelWindowsShowTitleIconAndDisappearWithTheWindow) {
  Hwnd window = MakeWindow("\xB1\xEA\xCC\xE2");  // 标题
  GtkWindow* shown = GtkWindowTitled("标题");
  ASSERT_NE(shown, nullptr);
  // The window has only a caption and a system menu.
  EXPECT_FALSE(gtk_window_get_resizable(shown)) << "no WS_THICKFRAME";
  Image picture = *Image::Create(16, 16, MakePixel(255, 255, 0, 0));
  HIcon icon = CreateIconFromImage(picture);
  // The test expects the 16x16 picture to appear as the GTK window's icon, its first pixel read
  // back as RGBA bytes.
  SendMessage(window, kWmSetIcon, 1, static_cast<LParam>(icon));
  GdkPixbuf* pixbuf = gtk_window_get_icon(shown);
  ASSERT_NE(pixbuf, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 16);
  const guchar* first = gdk_pixbuf_get_pixels(pixbuf);
  EXPECT_EQ((std::array<int, 4>{first[0], first[1], first[2], first[3]}),
            (std::array<int, 4>{255, 0, 0, 255}));
  DestroyWindow(window);
  // Destroyed here, so `TearDown` must not destroy it again.
  top_ = kNullHwnd;
  DestroyIcon(icon);
  EXPECT_EQ(GtkWindowTitled("标题"), nullptr);
}

TEST_F(GtkDriverTest, StylesOfTopLevelWindowsShowOnTheirGtkWindows) {
  Hwnd owner = MakeWindow("owner");
  // A visible popup owned by the test window, with a resizing frame and the tool-window extended
  // style.
  Hwnd owned = CreateWindowEx(kWsExToolWindow, kWindowClass, "owned",
                              kWsPopup | kWsThickFrame | kWsVisible, 10, 10, 200, 100, owner, 0);
  GtkWindow* owner_window = GtkWindowTitled("owner");
  GtkWindow* owned_window = GtkWindowTitled("owned");
  ASSERT_NE(owned_window, nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(owned_window), owner_window);
  EXPECT_TRUE(gtk_window_get_resizable(owned_window)) << "WS_THICKFRAME";
  EXPECT_FALSE(gtk_window_get_decorated(owned_window)) << "no caption";
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(owned_window)) << "owned";
  EXPECT_TRUE(gtk_window_get_decorated(owner_window));
  EXPECT_TRUE(gtk_window_get_deletable(owner_window)) << "WS_SYSMENU";
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(owned_window)));
  ShowWindow(owned, kSwHide);
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(owned_window)));
  // Only the owned window is destroyed here; the owner stays in `top_` for `TearDown`.
  DestroyWindow(owned);
  EXPECT_EQ(GtkWindowTitled("owned"), nullptr);
}

TEST_F(GtkDriverTest, BusyPointerShowsOnlyWhileTheThreadStaysAwayFromTheLoop) {
  MakeWindow("busy");
  // Waits until the window exists, so the busy check runs with a window on screen.
  ASSERT_TRUE(PumpUntil([] { return GtkWindowTitled("busy") != nullptr; }));
  driver_->ProcessEvents(0);
  // A short piece of work: no busy pointer.
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(driver_->BusyPointerShown());
  // A long one: the pointer shows it after a moment, and goes back with the loop.
  driver_->ProcessEvents(0);
  const auto deadline = steady_clock::now() + std::chrono::seconds(3);
  while (!driver_->BusyPointerShown() && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(driver_->BusyPointerShown());
  // A single pump is enough to take the busy pointer away.
  driver_->ProcessEvents(0);
  EXPECT_FALSE(driver_->BusyPointerShown());
}

TEST_F(GtkDriverTest, ScreenIsThePrimaryMonitor) {
  GdkRectangle area;
  // The driver's screen size is compared with the geometry of GDK's monitor 0; the test expects a
  // fixed 96 pixels per inch.
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
  EXPECT_EQ(driver_->ScreenSize(), (Size{area.width, area.height}));
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), area.width);
  EXPECT_EQ(GetScreenDeviceCaps(kLogPixelsY), 96);
}

}  // namespace
}  // namespace quillan::platform::gtk
