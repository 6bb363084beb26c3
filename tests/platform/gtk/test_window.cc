// A window built with the window layer directly and shown by the GTK back end, for the tests
// that drive it through real X input (gtk_window_test.py). It reads commands on standard input
// and writes what happens as JSON lines on standard output:
//   dump N      -> {"event":"state","seq":N,...}: every control's text, selection, items,
//                  the focus and the warning sounds so far
//   messagebox  -> shows a Yes/No/Cancel question box, then {"event":"messagebox","result":id}
//   thread 1|0  -> from the reading thread (not the window's): disables the password box,
//                  renames and moves 标签2 (1), or undoes that (0); then {"event":"thread"}
// Events: ready, escape, close-request, mouse, command, exit. Escape and the close request end
// the program.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gtk/gtk_driver.h"
#include "platform/gtk/select_back_end.h"
#include "platform/platform.h"

namespace quillan::platform {
namespace {

constexpr std::uint32_t kDumpRequest = kWmApp + 1;
constexpr std::uint32_t kMessageBoxRequest = kWmApp + 2;
constexpr char kWindowClass[] = "QuillanGtkTestWindow";

struct Control {
  const char* name;  // accessible name (UTF-8)
  Hwnd hwnd = kNullHwnd;
};

std::vector<Control>& Controls() {
  static std::vector<Control>* const controls = new std::vector<Control>;
  return *controls;
}

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8).value_or(""); }

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char digits[3];
  for (char c : bytes) {
    std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(c));
    out += digits;
  }
  return out;
}

// Both the window's thread and the reading thread report.
void Emit(const std::string& json) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cout << json << std::endl;
}

Hwnd ControlNamed(std::string_view name) {
  for (const Control& control : Controls()) {
    if (control.name == name) return control.hwnd;
  }
  return kNullHwnd;
}

std::string NameOf(Hwnd hwnd) {
  for (const Control& control : Controls()) {
    if (control.hwnd == hwnd) return control.name;
  }
  return hwnd == kNullHwnd ? "" : "window";
}

std::string ControlState(const Control& control) {
  std::ostringstream out;
  const std::string text = GetWindowText(control.hwnd);
  out << JsonString(control.name) << ":{\"text\":" << JsonString(GbkToUtf8(text).utf8)
      << ",\"gbk\":\"" << Hex(text) << "\"";
  switch (GetControlKind(control.hwnd)) {
    case ControlKind::kEdit: {
      int start = 0;
      int end = 0;
      SendMessage(control.hwnd, kEmGetSel, reinterpret_cast<WParam>(&start),
                  reinterpret_cast<LParam>(&end));
      out << ",\"selection\":[" << start << "," << end << "]";
      break;
    }
    case ControlKind::kComboBox:
      out << ",\"current\":" << SendMessage(control.hwnd, kCbGetCurSel, 0, 0)
          << ",\"count\":" << SendMessage(control.hwnd, kCbGetCount, 0, 0)
          << ",\"dropped\":" << SendMessage(control.hwnd, kCbGetDroppedState, 0, 0);
      break;
    default:
      break;
  }
  out << "}";
  return out.str();
}

void DumpState(Hwnd main, WParam sequence, int beeps) {
  Rect window;
  GetWindowRect(main, &window);
  std::ostringstream out;
  out << "{\"event\":\"state\",\"seq\":" << sequence
      << ",\"focus\":" << JsonString(NameOf(GetFocus())) << ",\"beeps\":" << beeps
      << ",\"window\":[" << window.left << "," << window.top << "," << window.right << ","
      << window.bottom << "],\"controls\":{";
  bool first = true;
  for (const Control& control : Controls()) {
    if (!first) out << ",";
    first = false;
    out << ControlState(control);
  }
  out << "}}";
  Emit(out.str());
}

LResult MainWindowProc(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmClose:
      Emit("{\"event\":\"close-request\"}");
      DestroyWindow(hwnd);
      return 0;
    case kWmDestroy:
      PostQuitMessage(0);
      return 0;
    case kWmLButtonDown:
    case kWmLButtonUp: {
      std::ostringstream out;
      out << "{\"event\":\"mouse\",\"message\":\"" << (message == kWmLButtonDown ? "down" : "up")
          << "\",\"x\":" << static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lparam)))
          << ",\"y\":" << static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lparam)))
          << ",\"keys\":" << wparam << "}";
      Emit(out.str());
      return 0;
    }
    case kWmCommand: {
      std::ostringstream out;
      out << "{\"event\":\"command\",\"control\":"
          << JsonString(NameOf(HwndFromParam(static_cast<std::uintptr_t>(lparam))))
          << ",\"code\":" << HiWord(wparam) << "}";
      Emit(out.str());
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wparam, lparam);
  }
}

Hwnd AddControl(Hwnd parent, const char* name, std::string_view class_name, const char* text,
                std::uint32_t style, std::uint32_t ex_style, Rect rect, int id) {
  Hwnd hwnd = CreateWindowEx(ex_style, class_name, Gbk(text), kWsChild | kWsVisible | style,
                             rect.left, rect.top, rect.right, rect.bottom, parent, id);
  SendMessage(hwnd, kWmSetFont, static_cast<WParam>(DefaultGuiFont()), 0);
  SetAccessibleName(hwnd, Gbk(name));
  Controls().push_back(Control{name, hwnd});
  return hwnd;
}

// The layout of the tool's own window: boxes of 22 pixels with 9-point text, three edit
// boxes, a drop-down list, labels and a sunken frame behind them.
Hwnd BuildWindow() {
  WindowClass window_class;
  window_class.class_name = kWindowClass;
  window_class.window_proc = MainWindowProc;
  RegisterClass(window_class);
  const Size screen{GetSystemMetrics(kSmCxScreen), GetSystemMetrics(kSmCyScreen)};
  const int width = 418;
  const int height = 256;
  Hwnd main = CreateWindowEx(0, kWindowClass, Gbk("Quillan 测试窗口"),
                             kWsCaption | kWsSysMenu | kWsDlgFrame | kWsClipChildren,
                             (screen.width - width) / 2, (screen.height - height) / 2, width,
                             height, kNullHwnd, 0);
  SendMessage(main, kWmSetFont, static_cast<WParam>(DefaultGuiFont()), 0);
  SetAccessibleName(main, Gbk("Quillan 测试窗口"));

  constexpr std::uint32_t kSunken = kWsExClientEdge;
  Hwnd combo = AddControl(main, "组合框算法", kComboBoxClass, "",
                          kCbsDropDownList | kWsVScroll | kWsTabStop, 0, {244, 11, 160, 160}, 1);
  for (const char* item :
       {"算法_Blowfish", "算法_Cast128", "算法_DES", "算法_Rijndael_AES", "算法_gost"}) {
    const std::string text = Gbk(item);
    SendMessage(combo, kCbAddString, 0, reinterpret_cast<LParam>(text.c_str()));
  }
  SendMessage(combo, kCbSetCurSel, static_cast<WParam>(-1), 0);
  Hwnd password =
      AddControl(main, "编辑框密码", kEditClass, "", kEsPassword | kEsAutoHScroll | kWsTabStop,
                 kSunken, {44, 11, 160, 22}, 2);
  Hwnd result = AddControl(
      main, "编辑框密文", kEditClass, "",
      kEsMultiLine | kEsAutoVScroll | kEsWantReturn | kEsReadOnly | kWsVScroll | kWsTabStop,
      kSunken, {44, 114, 360, 60}, 3);
  Hwnd input = AddControl(main, "编辑框原文", kEditClass, "",
                          kEsMultiLine | kEsAutoVScroll | kEsWantReturn | kWsVScroll | kWsTabStop,
                          kSunken, {44, 44, 360, 60}, 4);
  for (Hwnd edit : {password, result, input}) {
    SetWindowColors(edit, RgbColor(0, 0, 0), RgbColor(255, 255, 255));
  }
  SetWindowColors(combo, RgbColor(0, 0, 0), RgbColor(255, 255, 255));
  SendMessage(result, kWmSetText, 0,
              reinterpret_cast<LParam>(Gbk("183, 203, 194, 204\r\n只读的结果").c_str()));
  AddControl(main, "标签4", kStaticClass, "算法：", kSsLeft, 0, {209, 10, 36, 22}, 5);
  AddControl(main, "标签3", kStaticClass, "密码：", kSsLeft | kSsNotify, 0, {9, 11, 36, 22}, 6);
  AddControl(main, "标签2", kStaticClass, "结果：", kSsLeft, 0, {9, 114, 36, 22}, 7);
  AddControl(main, "标签5", kStaticClass, "目标：", kSsLeft, 0, {9, 44, 36, 22}, 8);
  AddControl(main, "标签1", kStaticClass, "", kSsLeft, kWsExStaticEdge, {3, 4, 406, 177}, 9);
  return main;
}

// Commands arrive on standard input; the reader hands them to the window's thread as thread
// messages, which also wakes the GTK loop from another thread.
void ReadCommands(ThreadId window_thread) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "dump") {
      WParam sequence = 0;
      words >> sequence;
      PostThreadMessage(window_thread, kDumpRequest, sequence, 0);
    } else if (command == "messagebox") {
      PostThreadMessage(window_thread, kMessageBoxRequest, 0, 0);
    } else if (command == "thread") {
      // Changes made on another thread reach the back end there and wait for the GTK thread.
      int on = 0;
      words >> on;
      EnableWindow(ControlNamed("编辑框密码"), on == 0);
      Hwnd label = ControlNamed("标签2");
      SetAccessibleName(label, Gbk(on != 0 ? "标签2乙" : "标签2"));
      MoveWindow(label, 9, on != 0 ? 185 : 114, 36, 22);
      Emit("{\"event\":\"thread\"}");
    }
  }
}

int Run() {
  const gtk::BackEnd back_end = gtk::SelectBackEnd();
  if (back_end != gtk::BackEnd::kGtk) {
    std::cerr << "no display: the GTK back end cannot start (back end: "
              << gtk::BackEndName(back_end) << ")\n";
    return 2;
  }
  auto driver = std::static_pointer_cast<gtk::GtkDriver>(GetDriver());
  Hwnd main = BuildWindow();
  ShowWindow(main, kSwShow);
  SetFocus(Controls().front().hwnd);
  std::thread(ReadCommands, GetCurrentThreadId()).detach();
  Emit("{\"event\":\"ready\"}");

  Message message;
  while (GetMessage(&message, kNullHwnd, 0, 0) > 0) {
    if (message.hwnd == kNullHwnd) {
      if (message.message == kDumpRequest) DumpState(main, message.wparam, driver->BeepCount());
      if (message.message == kMessageBoxRequest) {
        const int answer = MessageBox(main, Gbk("要继续吗？"), Gbk("问题"),
                                      kMbYesNoCancel | kMbIconQuestion | kMbDefButton2);
        Emit("{\"event\":\"messagebox\",\"result\":" + std::to_string(answer) + "}");
      }
      continue;
    }
    // The window's own keyboard handling: Tab moves the focus, Escape closes the window.
    if (message.message == kWmKeyDown && (message.hwnd == main || IsChild(main, message.hwnd))) {
      if (message.wparam == kVkTab) {
        const bool back = GetKeyState(kVkShift) < 0;
        if (Hwnd next = GetNextDlgTabItem(main, GetFocus(), back); next != kNullHwnd) {
          SetFocus(next);
        }
        continue;
      }
      if (message.wparam == kVkEscape) {
        Emit("{\"event\":\"escape\"}");
        SendMessage(main, kWmClose, 0, 0);
        continue;
      }
    }
    TranslateMessage(message);
    DispatchMessage(message);
  }
  DumpState(main, 0, driver->BeepCount());
  Emit("{\"event\":\"exit\"}");
  SetDriver(nullptr);
  return 0;
}

}  // namespace
}  // namespace quillan::platform

int main() { return quillan::platform::Run(); }
