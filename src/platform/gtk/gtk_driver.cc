#include "platform/gtk/gtk_driver.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/focus.h"
#include "platform/gtk/busy_pointer.h"
#include "platform/gtk/clipboard_text.h"
#include "platform/gtk/message_box_dialog.h"
#include "platform/gtk/view_registry.h"
#include "platform/gtk/widget_css.h"
#include "platform/message_box.h"

namespace quillan::platform::gtk {
namespace {

// Enough to drain what arrived between two turns of the layer's loop without letting a
// source that is always ready (an animation) keep the layer's messages waiting.
constexpr int kMaxDispatchesPerTurn = 100;

// How long another thread waits for the GTK thread to answer before it gives up with a
// neutral answer; the GTK thread answers between two of its events.
constexpr std::chrono::seconds kCrossThreadWait{10};

std::string DesktopFontFamily() {
  gchar* font_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &font_name, nullptr);
  std::string family = "Sans";
  if (font_name != nullptr) {
    PangoFontDescription* description = pango_font_description_from_string(font_name);
    if (const char* name = pango_font_description_get_family(description)) family = name;
    pango_font_description_free(description);
    g_free(font_name);
  }
  return family;
}

GdkDevice* Pointer() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  return seat == nullptr ? nullptr : gdk_seat_get_pointer(seat);
}

// Gives nothing to whoever asks for the text: an emptied clipboard that we own.
void ProvideNothing(GtkClipboard*, GtkSelectionData*, guint, gpointer) {}
void ClearNothing(GtkClipboard*, gpointer) {}

}  // namespace

struct GtkDriver::Impl {
  std::thread::id gtk_thread = std::this_thread::get_id();
  std::unique_ptr<ViewRegistry> views;
  std::unique_ptr<BusyPointer> busy_pointer;
  GtkCssProvider* compact_style_sheet = nullptr;
  std::atomic<bool> woken{false};
  std::atomic<int> beeps{0};
  // The character that made the last clipboard read give no text, 0 for none.
  std::atomic<char32_t> refused_character{0};
  std::mutex queue_mutex;
  std::vector<std::pair<Hwnd, WindowChange>> queued_changes;

  bool OnGtkThread() const { return std::this_thread::get_id() == gtk_thread; }

  void ShowQueuedChanges() {
    std::vector<std::pair<Hwnd, WindowChange>> changes;
    {
      std::lock_guard lock(queue_mutex);
      changes.swap(queued_changes);
    }
    for (const auto& [hwnd, change] : changes) views->OnWindowChanged(hwnd, change);
  }

  // Runs `function` on the GTK thread and returns its result; from another thread the call
  // waits for the GTK thread, and gives `fallback` if it does not answer in time.
  template <typename Result>
  Result OnGtkThreadWait(std::function<Result()> function, Result fallback) {
    if (OnGtkThread()) return function();
    struct Call {
      std::function<Result()> function;
      std::mutex mutex;
      std::condition_variable done_signal;
      bool done = false;
      Result result;
    };
    auto call = std::make_shared<Call>();
    call->function = std::move(function);
    call->result = fallback;
    // Attached explicitly: g_main_context_invoke would run it right here when the GTK thread
    // does not hold the context at this moment.
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          auto& shared = *static_cast<std::shared_ptr<Call>*>(data);
          Result result = shared->function();
          {
            std::lock_guard lock(shared->mutex);
            shared->result = std::move(result);
            shared->done = true;
          }
          shared->done_signal.notify_all();
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Call>(call),
        [](gpointer data) { delete static_cast<std::shared_ptr<Call>*>(data); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
    std::unique_lock lock(call->mutex);
    call->done_signal.wait_for(lock, kCrossThreadWait, [&call] { return call->done; });
    return call->result;
  }
};

std::shared_ptr<GtkDriver> GtkDriver::Create() {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::shared_ptr<GtkDriver>(new GtkDriver());
}

GtkDriver::GtkDriver() : impl_(std::make_unique<Impl>()) {
  impl_->compact_style_sheet = gtk_css_provider_new();
  const std::string_view sheet = CompactStyleSheet();
  gtk_css_provider_load_from_data(impl_->compact_style_sheet, sheet.data(),
                                  static_cast<gssize>(sheet.size()), nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                            GTK_STYLE_PROVIDER(impl_->compact_style_sheet),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  impl_->views = std::make_unique<ViewRegistry>([this] { Beep(); }, DesktopFontFamily());
  impl_->busy_pointer = std::make_unique<BusyPointer>();
}

GtkDriver::~GtkDriver() {
  if (!impl_->OnGtkThread()) {
    // Widgets may not be touched from here; they stay with GTK until the process ends.
    (void)impl_->views.release();
    return;
  }
  impl_->busy_pointer.reset();
  impl_->views.reset();
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                               GTK_STYLE_PROVIDER(impl_->compact_style_sheet));
  g_object_unref(impl_->compact_style_sheet);
}

void GtkDriver::OnWindowChanged(Hwnd hwnd, WindowChange change) {
  if (impl_->OnGtkThread()) {
    impl_->ShowQueuedChanges();
    impl_->views->OnWindowChanged(hwnd, change);
    return;
  }
  {
    std::lock_guard lock(impl_->queue_mutex);
    // A change already waiting shows the state as it is when it is shown, so the same one
    // again adds nothing; the queue stays as small as the windows' aspects however busy the
    // other thread is.
    std::vector<std::pair<Hwnd, WindowChange>>& queued = impl_->queued_changes;
    if (std::find(queued.begin(), queued.end(), std::pair(hwnd, change)) == queued.end()) {
      queued.emplace_back(hwnd, change);
    }
  }
  WakeUp();
}

bool GtkDriver::ProcessEvents(int timeout_ms) {
  if (!impl_->OnGtkThread()) return false;
  impl_->busy_pointer->OnLoopEntered();
  // Whatever returns, the layer's thread goes back to its messages.
  struct LeaveLoop {
    BusyPointer& busy_pointer;
    ~LeaveLoop() { busy_pointer.OnLoopLeft(); }
  } leave{*impl_->busy_pointer};
  impl_->ShowQueuedChanges();
  bool dispatched = false;
  for (int turn = 0; turn < kMaxDispatchesPerTurn && g_main_context_iteration(nullptr, FALSE);
       ++turn) {
    dispatched = true;
  }
  impl_->ShowQueuedChanges();
  // A wake-up that came meanwhile (or before the call) ends the wait before it starts; one
  // that comes after this point finds GLib's own wake-up still pending in the wait below.
  if (impl_->woken.exchange(false) || dispatched || timeout_ms == 0) return true;
  bool timed_out = false;
  guint timer = 0;
  if (timeout_ms > 0) {
    timer = g_timeout_add(
        static_cast<guint>(timeout_ms),
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &timed_out);
  }
  g_main_context_iteration(nullptr, TRUE);
  if (timer != 0 && !timed_out) g_source_remove(timer);
  impl_->woken = false;
  impl_->ShowQueuedChanges();
  return true;
}

void GtkDriver::WakeUp() {
  impl_->woken = true;
  g_main_context_wakeup(g_main_context_default());
}

int GtkDriver::ShowMessageBox(const MessageBoxRequest& request) {
  return impl_->OnGtkThreadWait<int>(
      // Copies: after a timeout the call still runs later, when the caller has moved on.
      [this, request] {
        GtkWindow* parent = impl_->views->GtkWindowOf(request.owner);
        if (parent == nullptr) parent = impl_->views->GtkWindowOf(GetActiveWindow());
        if (parent == nullptr) {
          GList* windows = gtk_window_list_toplevels();
          for (GList* window = windows; window != nullptr; window = window->next) {
            if (gtk_window_is_active(GTK_WINDOW(window->data))) parent = GTK_WINDOW(window->data);
          }
          g_list_free(windows);
        }
        // The box's own loop answers the user: not busy meanwhile.
        impl_->busy_pointer->OnLoopEntered();
        const int answer = RunMessageBoxDialog(parent, request);
        impl_->busy_pointer->OnLoopLeft();
        return answer;
      },
      MessageBoxDefaultButton(request.flags));
}

void GtkDriver::ClearClipboard() {
  impl_->OnGtkThreadWait<bool>(
      [] {
        static const GtkTargetEntry kText = {const_cast<gchar*>("UTF8_STRING"), 0, 0};
        gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), &kText, 1,
                                    ProvideNothing, ClearNothing, nullptr);
        return true;
      },
      false);
}

void GtkDriver::SetClipboardText(std::string text) {
  impl_->OnGtkThreadWait<bool>(
      [text = std::move(text)] {
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        const std::string shown = DesktopClipboardText(text);
        gtk_clipboard_set_text(clipboard, shown.data(), static_cast<gint>(shown.size()));
        // A clipboard manager, where there is one, keeps the text after the program ends.
        gtk_clipboard_set_can_store(clipboard, nullptr, 0);
        return true;
      },
      false);
}

std::optional<std::string> GtkDriver::ClipboardText() {
  impl_->refused_character = 0;
  return impl_->OnGtkThreadWait<std::optional<std::string>>(
      [this]() -> std::optional<std::string> {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        if (text == nullptr) return std::nullopt;
        std::optional<std::string> layer_text = LayerClipboardText(text);
        if (!layer_text) impl_->refused_character = FirstCharacterGbkCannotHold(text).value_or(0);
        g_free(text);
        return layer_text;
      },
      std::nullopt);
}

std::optional<char32_t> GtkDriver::ClipboardRefusedCharacter() {
  const char32_t character = impl_->refused_character;
  if (character == 0) return std::nullopt;
  return character;
}

Size GtkDriver::ScreenSize() {
  return impl_->OnGtkThreadWait<Size>(
      [] {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
        if (monitor == nullptr) return Size{1024, 768};
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        return Size{area.width, area.height};
      },
      Size{1024, 768});
}

Point GtkDriver::CursorPos() {
  return impl_->OnGtkThreadWait<Point>(
      [] {
        Point point;
        if (GdkDevice* pointer = Pointer()) {
          gdk_device_get_position(pointer, nullptr, &point.x, &point.y);
        }
        return point;
      },
      Point{});
}

void GtkDriver::SetCursorPos(Point point) {
  impl_->OnGtkThreadWait<bool>(
      [point] {
        if (GdkDevice* pointer = Pointer()) {
          gdk_device_warp(pointer, gdk_display_get_default_screen(gdk_display_get_default()),
                          point.x, point.y);
        }
        return true;
      },
      false);
}

void GtkDriver::Beep() {
  ++impl_->beeps;
  if (impl_->OnGtkThread()) {
    gdk_display_beep(gdk_display_get_default());
    return;
  }
  GSource* source = g_idle_source_new();
  g_source_set_callback(
      source,
      [](gpointer) -> gboolean {
        gdk_display_beep(gdk_display_get_default());
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

int GtkDriver::BeepCount() const { return impl_->beeps; }

bool GtkDriver::BusyPointerShown() const { return impl_->busy_pointer->Shown(); }

std::optional<std::size_t> GtkDriver::CaretAfterLineMove(Hwnd hwnd, std::size_t caret, int lines) {
  // Asked by the edit control while it handles a key, on the window's (the GTK) thread.
  if (!impl_->OnGtkThread()) return std::nullopt;
  impl_->ShowQueuedChanges();
  return impl_->views->CaretAfterLineMove(hwnd, caret, lines);
}

}  // namespace quillan::platform::gtk
