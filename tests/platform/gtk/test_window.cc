// A window built with the window layer directly and shown by the GTK back end, for the tests
// that drive it through real X input (gtk_window_test.py). It reads commands on standard input
// and writes what happens as JSON lines on standard output:
//   dump N      -> {"event":"state","seq":N,...}: every control's text, selection, items,
//                  the focus and the warning sounds so far
//   messagebox  -> shows a Yes/No/Cancel question box, then {"event":"messagebox","result":id}
//   thread 1|0  -> from the reading thread (not the window's): disables the password box,
//                  renames and moves 标签2 (1), or undoes that (0); then {"event":"thread"}
//   button ID S -> sets the state byte of toolbar button ID to S; then {"event":"button"}
//   tips 1|0    -> gives the toolbar the tool-tips style or takes it away; then {"event":"tips"}
// Events: ready, escape, close-request, mouse, command (with the toolbar's command id),
// dropdown (a drop-down arrow, with the command id), exit. Escape and the close request end
// the program.
#include <algorithm>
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
#include "platform/image/image_list_stream.h"
#include "platform/platform.h"

namespace quillan::platform {
namespace {

constexpr std::uint32_t kDumpRequest = kWmApp + 1;
constexpr std::uint32_t kMessageBoxRequest = kWmApp + 2;
constexpr std::uint32_t kButtonStateRequest = kWmApp + 3;
constexpr std::uint32_t kToolTipsRequest = kWmApp + 4;
constexpr char kWindowClass[] = "QuillanGtkTestWindow";
constexpr char kPanelClass[] = "QuillanGtkTestPanel";

struct Control {
  const char* name;  // accessible name (UTF-8)
  Hwnd hwnd = kNullHwnd;
};

// The toolbar's buttons: a plain one with a tip, a check button, a drop-down button with an
// arrow part, a disabled and a hidden one, between separators.
struct ToolButton {
  std::int32_t command;
  std::uint8_t style;
  std::uint8_t state;
  int image;
  const char* text;  // UTF-8
  const char* tip;
};
constexpr ToolButton kToolButtons[] = {
    {101, kTbStyleSep, kTbStateEnabled, -1, "", ""},
    {102, kTbStyleButton, kTbStateEnabled, 0, "加强", "增加加密强度"},
    {103, kTbStyleCheck, kTbStateEnabled, 1, "检查", "勾选或取消"},
    {104, kTbStyleSep, kTbStateEnabled, -1, "", ""},
    {105, kTbStyleDropDown, kTbStateEnabled, 2, "菜单", ""},
    {106, kTbStyleButton, 0, 0, "禁用", "不可用的按钮"},
    {107, kTbStyleButton, kTbStateEnabled | kTbStateHidden, 1, "隐藏", ""},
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
    case ControlKind::kToolbar: {
      out << ",\"hot\":" << SendMessage(control.hwnd, kTbGetHotItem, 0, 0) << ",\"states\":{";
      bool first = true;
      for (const ToolButton& button : kToolButtons) {
        out << (first ? "" : ",") << "\"" << button.command << "\":"
            << SendMessage(control.hwnd, kTbGetState, static_cast<WParam>(button.command), 0);
        first = false;
      }
      out << "}";
      break;
    }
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

// The toolbar asks its parent for tips and tells it of drop-down arrows.
LResult OnNotify(NotifyHeader& header) {
  if (header.code == kTtnGetDispInfo) {
    auto& info = reinterpret_cast<ToolTipDispInfo&>(header);
    for (const ToolButton& button : kToolButtons) {
      if (static_cast<std::uintptr_t>(button.command) != header.id) continue;
      const std::string tip = Gbk(button.tip);
      tip.copy(info.buffer, std::min(tip.size(), kToolTipTextSize - 1));
    }
    return 0;
  }
  if (header.code == kTbnDropDown) {
    const auto& record = reinterpret_cast<const NmToolbar&>(header);
    Emit("{\"event\":\"dropdown\",\"id\":" + std::to_string(record.item) + "}");
    return kTbDropDownDefault;
  }
  return 0;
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
          << ",\"code\":" << HiWord(wparam) << ",\"id\":" << LoWord(wparam) << "}";
      Emit(out.str());
      return 0;
    }
    case kWmNotify:
      return OnNotify(*reinterpret_cast<NotifyHeader*>(lparam));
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

// An image list of 16x16 pictures in plain colours.
HImageList ColourImageList(std::initializer_list<Pixel> colours) {
  ImageListData data;
  for (Pixel colour : colours) data.images.push_back(*Image::Create(16, 16, colour));
  const std::vector<std::uint8_t> stream = *WriteImageListStream(data);
  return ImageListRead(stream, nullptr);
}

// Along the window's bottom edge, as the tool's toolbar: flat, tips, texts below pictures. The
// hot and the disabled list hold a picture of their own for the first picture only.
void AddToolbar(Hwnd main) {
  Hwnd toolbar = AddControl(main, "工具条1", kToolbarClass, "",
                            kCcsBottom | kTbStyleFlat | kTbStyleToolTips | kTbStyleWrapable |
                                kWsTabStop,
                            0,
                            {0, 0, 374, 28}, 10);
  SendMessage(toolbar, kTbSetExtendedStyle, 0, kTbStyleExDrawDdArrows);
  const HImageList pictures = ColourImageList(
      {MakePixel(255, 200, 30, 30), MakePixel(255, 30, 160, 30), MakePixel(255, 30, 30, 200)});
  SendMessage(toolbar, kTbSetImageList, 0, static_cast<LParam>(pictures));
  SendMessage(toolbar, kTbSetHotImageList, 0,
              static_cast<LParam>(ColourImageList({MakePixel(255, 250, 200, 0)})));
  SendMessage(toolbar, kTbSetDisabledImageList, 0,
              static_cast<LParam>(ColourImageList({MakePixel(255, 160, 160, 160)})));
  std::string strings;
  std::vector<TbButton> buttons;
  for (const ToolButton& button : kToolButtons) {
    TbButton added;
    added.command = button.command;
    added.style = button.style;
    added.state = button.state;
    added.image = button.image;
    if (*button.text != '\0') {
      added.string = static_cast<std::intptr_t>(std::count(strings.begin(), strings.end(), '\0'));
      strings += Gbk(button.text);
      strings += '\0';
    }
    buttons.push_back(added);
  }
  strings += '\0';
  SendMessage(toolbar, kTbAddString, 0, reinterpret_cast<LParam>(strings.data()));
  SendMessage(toolbar, kTbAddButtons, buttons.size(), reinterpret_cast<LParam>(buttons.data()));
  SendMessage(toolbar, kTbAutoSize, 0, 0);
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
  // Two plain child windows with frames: a sunken client edge from the start, a thin border
  // given later, as a component changes its border.
  WindowClass panel_class;
  panel_class.class_name = kPanelClass;
  panel_class.window_proc = DefWindowProc;
  RegisterClass(panel_class);
  AddControl(main, "面板1", kPanelClass, "", 0, 0, {230, 182, 30, 10}, 11);
  AddControl(main, "面板2", kPanelClass, "", 0, kWsExClientEdge, {340, 182, 30, 10}, 12);
  SetWindowLongPtr(ControlNamed("面板1"), kGwlStyle,
                   GetWindowLongPtr(ControlNamed("面板1"), kGwlStyle) | kWsBorder);
  AddToolbar(main);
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
    } else if (command == "button") {
      WParam id = 0;
      LParam state = 0;
      words >> id >> state;
      PostThreadMessage(window_thread, kButtonStateRequest, id, state);
    } else if (command == "tips") {
      WParam on = 0;
      words >> on;
      PostThreadMessage(window_thread, kToolTipsRequest, on, 0);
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
      Hwnd toolbar = ControlNamed("工具条1");
      if (message.message == kButtonStateRequest) {
        SendMessage(toolbar, kTbSetState, message.wparam, message.lparam);
        Emit("{\"event\":\"button\"}");
      }
      if (message.message == kToolTipsRequest) {
        const auto style = static_cast<std::uint32_t>(SendMessage(toolbar, kTbGetStyle, 0, 0));
        SendMessage(toolbar, kTbSetStyle, 0,
                    message.wparam != 0 ? style | kTbStyleToolTips : style & ~kTbStyleToolTips);
        Emit("{\"event\":\"tips\"}");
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
