// Drives quillan.exe through window messages, as a user would through the window, under the
// same wineserver (or on a Windows desktop): finds the window and its components by their
// accessible names, picks an algorithm, puts a Chinese text and a password into the boxes,
// presses the toolbar's buttons, answers the notices, reads the clipboard, and ends the tool
// with Escape. The ciphertexts it copied are written to files for the Linux quillan-cli to
// decrypt.
//
//   quillan_e2e_driver ALGORITHM_INDEX OUTPUT_DIR
//   quillan_e2e_driver close        (closes the window by its close button instead)
//   quillan_e2e_driver scale OUTPUT_DIR
//                                   (tells the window that its monitor's scale grew by half and
//                                   went back, as Windows does with WM_DPICHANGED, and checks
//                                   that it and its components grew and shrank with it)
//   quillan_e2e_driver early-close QUILLAN_EXE STARTS
//                                   (starts quillan.exe STARTS times and asks each to close as
//                                   soon as its window exists, while it is still starting;
//                                   every one must end with exit code 0)
//
// Exit status 0 when every step gave what it should; each step says what it saw on standard
// output, and a failure says what was expected.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kWindowClass[] = L"QuillanWindow";
constexpr wchar_t kNameProperty[] = L"QuillanAccessibleName";
constexpr wchar_t kNoticeTitle[] = L"提示信息";
constexpr wchar_t kPasswordMissing[] = L"请输入密码。";
constexpr wchar_t kCopiedNotice[] = L"加密内容已复制到粘贴板！";
constexpr wchar_t kUnusableCharacter[] = L"粘贴板上的文字含有不能使用的字符：";
constexpr wchar_t kPlainText[] = L"今天下午三点见，不见不散。Meet at 3 pm.";
constexpr wchar_t kPassword[] = L"芝麻开门 sesame";
// Not in GBK: the boxes must refuse it.
constexpr wchar_t kOutsideGbk[] = L"한국어";

std::wstring output_dir;
int failures = 0;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

void Log(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Check(bool ok, const std::string& what) {
  Log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) ++failures;
}

// Polls `done` for up to `seconds`.
bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

std::wstring TextOf(HWND window) {
  // The length and the text are two messages: a text that changes between them is read again.
  for (;;) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
      return L"<no answer>";
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    DWORD_PTR length_after = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length_after);
    if (length_after == copied) return text;
  }
}

void SetText(HWND window, const std::wstring& text) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

std::wstring NameOf(HWND window) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(::GetPropW(window, kNameProperty)));
  if (atom == 0) return {};
  wchar_t name[256] = {};
  const UINT length = ::GlobalGetAtomNameW(atom, name, 256);
  return std::wstring(name, length);
}

HWND FindByName(HWND main, const std::wstring& name) {
  struct Search {
    std::wstring name;
    HWND found = nullptr;
  } search{name};
  ::EnumChildWindows(
      main,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (NameOf(child) != search->name) return TRUE;
        search->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The toolbar's buttons by text, read through memory in quillan's process (the toolbar's
// messages carry pointers that are not carried across processes).
struct ToolbarButtons {
  std::vector<std::pair<std::wstring, int>> buttons;  // text, command
  int Command(const std::wstring& text) const {
    for (const auto& [button_text, command] : buttons) {
      if (button_text == text) return command;
    }
    return -1;
  }
};

ToolbarButtons ReadToolbar(HWND toolbar) {
  ToolbarButtons result;
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(toolbar, &process_id);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 process_id);
  if (process == nullptr) return result;
  constexpr SIZE_T kBytes = 4096;
  void* remote = ::VirtualAllocEx(process, nullptr, kBytes, MEM_COMMIT, PAGE_READWRITE);
  const auto count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count && remote != nullptr; ++index) {
    TBBUTTON button{};
    if (!::SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(remote)) ||
        !::ReadProcessMemory(process, remote, &button, sizeof(button), nullptr)) {
      continue;
    }
    if ((button.fsStyle & BTNS_SEP) != 0) continue;
    wchar_t text[256] = {};
    const auto length = ::SendMessageW(toolbar, TB_GETBUTTONTEXTW, button.idCommand,
                                       reinterpret_cast<LPARAM>(remote));
    if (length > 0 && length < 255) {
      ::ReadProcessMemory(process, remote, text, (length + 1) * sizeof(wchar_t), nullptr);
    }
    result.buttons.emplace_back(text, button.idCommand);
  }
  if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return result;
}

// A toolbar button's rectangle in the toolbar's client coordinates, read like its texts.
bool ToolbarButtonRect(HWND toolbar, int command, RECT* rect) {
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(toolbar, &process_id);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 process_id);
  if (process == nullptr) return false;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  const bool ok = remote != nullptr &&
                  ::SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(remote)) &&
                  ::ReadProcessMemory(process, remote, rect, sizeof(RECT), nullptr);
  if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return ok;
}

// A message box of quillan's with the notice title, null when none is open.
HWND FindNotice(DWORD process_id) {
  struct Search {
    DWORD process_id;
    HWND found = nullptr;
  } search{process_id};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        wchar_t class_name[64] = {};
        ::GetClassNameW(window, class_name, 64);
        DWORD owner_process = 0;
        ::GetWindowThreadProcessId(window, &owner_process);
        if (std::wstring(class_name) != L"#32770" || owner_process != search->process_id ||
            !::IsWindowVisible(window)) {
          return TRUE;
        }
        wchar_t title[128] = {};
        ::GetWindowTextW(window, title, 128);
        if (std::wstring(title) != kNoticeTitle) return TRUE;
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The texts of the box's labels, one after the other.
std::wstring NoticeText(HWND box) {
  std::wstring texts;
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[64] = {};
    ::GetClassNameW(child, class_name, 64);
    if (_wcsicmp(class_name, L"Static") == 0) texts += TextOf(child);
  }
  return texts;
}

// Waits for the notice, checks its text, and presses its OK button.
void AnswerNotice(DWORD process_id, const std::wstring& expected, const std::string& what) {
  HWND box = nullptr;
  WaitFor([&] { return (box = FindNotice(process_id)) != nullptr; });
  Check(box != nullptr, what + ": the notice " + Utf8(kNoticeTitle) + " opens");
  if (box == nullptr) return;
  const std::wstring text = NoticeText(box);
  Check(text.find(expected) != std::wstring::npos,
        what + ": it says " + Utf8(expected) + " (it says " + Utf8(text) + ")");
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  Check(WaitFor([&] { return !::IsWindow(box); }), what + ": OK closes it");
}

std::wstring ClipboardText() {
  std::wstring text;
  for (int attempt = 0; attempt < 50 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(20);
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void SetClipboard(const std::wstring& text) {
  for (int attempt = 0; attempt < 50 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(20);
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

void WriteFile(const std::wstring& name, const std::wstring& text) {
  const std::wstring path = output_dir + L"\\" + name;
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) {
    Check(false, "writing " + Utf8(path));
    return;
  }
  const std::string bytes = Utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

bool FileExists(const std::wstring& name) {
  return ::GetFileAttributesW((output_dir + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Starts quillan.exe `starts` times; each time the close (by the window menu's Close, or
// WM_CLOSE as another program sends it, by turns) is posted the moment the window exists,
// which is while the program is still building it, or (every third start) a moment later.
// Each run must end by itself with exit code 0: the close is handled, never a crash.
int EarlyClose(const std::wstring& program, int starts) {
  int clean = 0;
  for (int start = 0; start < starts; ++start) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + program + L"\"";
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
      Check(false, "starting " + Utf8(program));
      return 1;
    }
    const bool by_menu = start % 2 == 0;
    const DWORD delay_ms = start % 3 == 2 ? 300u * static_cast<DWORD>(start / 3 % 4 + 1) : 0u;
    // As early as possible: no pause between the looks.
    HWND main = nullptr;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (main == nullptr && std::chrono::steady_clock::now() < give_up &&
           ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
      // By its title too: the runtime's hidden window has the same class.
      for (HWND found = ::FindWindowExW(nullptr, nullptr, kWindowClass, L"Quillan");
           found != nullptr; found = ::FindWindowExW(nullptr, found, kWindowClass, L"Quillan")) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(found, &owner);
        if (owner == process.dwProcessId) {
          main = found;
          break;
        }
      }
    }
    bool shown = false;
    if (main != nullptr) {
      if (delay_ms > 0) ::Sleep(delay_ms);
      shown = ::IsWindowVisible(main) != FALSE;
      if (by_menu) {
        ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
      }
    }
    // A crash ends the program with its exception code (e2e.sh turns wine's crash dialog off).
    DWORD exit_code = STILL_ACTIVE;
    if (::WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
      ::GetExitCodeProcess(process.hProcess, &exit_code);
    } else {
      ::TerminateProcess(process.hProcess, 99);
    }
    char line[200];
    std::snprintf(line, sizeof(line), "start %d: %s %s after %lu ms, exit code %s0x%lX",
                  start + 1, by_menu ? "WM_SYSCOMMAND SC_CLOSE" : "WM_CLOSE",
                  main == nullptr ? "not sent (no window)"
                  : shown         ? "sent to the shown window"
                                  : "sent before the window showed",
                  static_cast<unsigned long>(delay_ms),
                  exit_code == STILL_ACTIVE ? "none (still running after 20 s) " : "",
                  static_cast<unsigned long>(exit_code));
    Log(line);
    if (main != nullptr && exit_code == 0) ++clean;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  Check(clean == starts, "a close while quillan.exe starts ends it with exit code 0 (" +
                             std::to_string(clean) + " of " + std::to_string(starts) + ")");
  return failures == 0 ? 0 : 1;
}

// What depends on the window's scale, in native pixels.
struct Measures {
  SIZE client{};        // the window's client area
  SIZE input{};         // 目标：
  int line_height = 0;  // where 目标：'s second line starts below its first
  int list_field = 0;   // the height of 算法：'s field
  int list_item = 0;    // the height of an item of its list
  SIZE button{};        // a toolbar button

  std::string Text() const {
    char text[200];
    std::snprintf(text, sizeof(text),
                  "client %ldx%ld, 目标： %ldx%ld, line %d, list field %d item %d, button %ldx%ld",
                  client.cx, client.cy, input.cx, input.cy, line_height, list_field, list_item,
                  button.cx, button.cy);
    return text;
  }
  friend bool operator==(const Measures& a, const Measures& b) { return a.Text() == b.Text(); }
};

SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

Measures Measure(HWND main, HWND input, HWND list, HWND toolbar) {
  Measures measures;
  RECT rect{};
  ::GetClientRect(main, &rect);
  measures.client = SizeOf(rect);
  ::GetWindowRect(input, &rect);
  measures.input = SizeOf(rect);
  const auto second_line = static_cast<WPARAM>(::SendMessageW(input, EM_LINEINDEX, 1, 0));
  const auto first = static_cast<DWORD>(::SendMessageW(input, EM_POSFROMCHAR, 0, 0));
  const auto second = static_cast<DWORD>(::SendMessageW(input, EM_POSFROMCHAR, second_line, 0));
  measures.line_height = static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
  measures.list_field = static_cast<int>(::SendMessageW(list, CB_GETITEMHEIGHT, -1, 0));
  measures.list_item = static_cast<int>(::SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
  const auto button = static_cast<DWORD>(::SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0));
  measures.button = SIZE{LOWORD(button), HIWORD(button)};
  return measures;
}

// Measures once the window has settled (the layer catches up with the desktop's change after
// it, and the window follows the layer): two looks a moment apart that agree.
Measures SettledMeasures(HWND main, HWND input, HWND list, HWND toolbar) {
  Measures last = Measure(main, input, list, toolbar);
  for (int look = 0; look < 40; ++look) {
    ::Sleep(250);
    const Measures now = Measure(main, input, list, toolbar);
    if (now == last) return now;
    last = now;
  }
  return last;
}

// WM_DPICHANGED as Windows sends it: the new pixels per inch, and the suggested window
// rectangle in memory of the window's process (where the window reads it).
bool SendDpiChanged(HWND main, int dpi, const RECT& suggested) {
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(main, &process_id);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr) return false;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  DWORD_PTR result = 0;
  const bool sent =
      remote != nullptr && ::WriteProcessMemory(process, remote, &suggested, sizeof(RECT), nullptr) &&
      ::SendMessageTimeoutW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                            reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000, &result);
  if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return sent;
}

// Whether `now` is `before` times `scale`, give or take `slack` (a share of it) and a pixel.
bool Scaled(long before, long now, double scale, double slack) {
  const double wanted = before * scale;
  return std::abs(now - wanted) <= wanted * slack + 1;
}

// The pixels per inch the window is shown at, as the system tells any program (96 where the
// system has no per-window scale).
int WindowDpi(HWND window) {
  using Function = UINT(WINAPI*)(HWND);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto get_dpi = user32 == nullptr ? nullptr
                                         : reinterpret_cast<Function>(reinterpret_cast<void (*)()>(
                                               ::GetProcAddress(user32, "GetDpiForWindow")));
  const UINT dpi = get_dpi == nullptr ? 0 : get_dpi(window);
  return dpi == 0 ? 96 : static_cast<int>(dpi);
}

int ScaleChange(HWND main) {
  HWND input = FindByName(main, L"编辑框原文");
  HWND list = FindByName(main, L"组合框算法");
  HWND toolbar = FindByName(main, L"工具条1");
  Check(input && list && toolbar, "the components are found by their names");
  if (!(input && list && toolbar)) return 1;
  const std::wstring two_lines = L"第一行 line one\r\n第二行 line two";
  SetText(input, two_lines);
  Check(WaitFor([&] { return TextOf(input) == two_lines; }), "目标： has two lines");
  const int dpi = WindowDpi(main);
  const Measures before = SettledMeasures(main, input, list, toolbar);
  Log("at " + std::to_string(dpi) + " pixels per inch: " + before.Text());
  RECT window{};
  ::GetWindowRect(main, &window);

  // Half as large again: the desktop suggests a rectangle as large to the eye, at the same
  // place.
  constexpr double kScale = 1.5;
  const int larger_dpi = dpi * 3 / 2;
  const SIZE outer = SizeOf(window);
  const RECT larger{window.left, window.top, window.left + static_cast<LONG>(outer.cx * kScale),
                    window.top + static_cast<LONG>(outer.cy * kScale)};
  Check(SendDpiChanged(main, larger_dpi, larger),
        "WM_DPICHANGED to " + std::to_string(larger_dpi) + " pixels per inch is taken");
  const Measures scaled = SettledMeasures(main, input, list, toolbar);
  Log("at " + std::to_string(larger_dpi) + " pixels per inch: " + scaled.Text());
  RECT now{};
  ::GetWindowRect(main, &now);
  Check(now.left == larger.left && now.top == larger.top,
        "the window stays where it was (" + std::to_string(window.left) + "," +
            std::to_string(window.top) + "; now " + std::to_string(now.left) + "," +
            std::to_string(now.top) + ")");
  // Boxes and the window's client area are the layer's sizes at the new scale: exact to a
  // pixel or two of rounding.
  Check(Scaled(before.client.cx, scaled.client.cx, kScale, 0) &&
            Scaled(before.client.cy, scaled.client.cy, kScale, 0),
        "the window's client area is half as large again");
  Check(Scaled(before.input.cx, scaled.input.cx, kScale, 0) &&
            Scaled(before.input.cy, scaled.input.cy, kScale, 0),
        "目标： is half as large again");
  // Texts follow the font, whose size the desktop rounds to whole pixels.
  Check(Scaled(before.line_height, scaled.line_height, kScale, 0.15),
        "目标：'s lines are half as tall again (the font grew)");
  Check(Scaled(before.list_field, scaled.list_field, kScale, 0.2) &&
            Scaled(before.list_item, scaled.list_item, kScale, 0.2),
        "算法：'s field and items grew with the font");
  // The buttons' pictures are drawn at the new scale, their texts in the larger font; the
  // toolbar's own margins stay as the system sets them.
  Check(Scaled(before.button.cx, scaled.button.cx, kScale, 0.25) &&
            Scaled(before.button.cy, scaled.button.cy, kScale, 0.25),
        "the toolbar's buttons grew with their pictures and texts");
  WriteFile(L"ready_for_scaled_screenshot", L"");
  WaitFor([&] { return FileExists(L"scaled_screenshot_taken"); }, 30);

  // And back: everything as it was.
  Check(SendDpiChanged(main, dpi, window), "WM_DPICHANGED back is taken");
  const Measures back = SettledMeasures(main, input, list, toolbar);
  Log("back at " + std::to_string(dpi) + " pixels per inch: " + back.Text());
  Check(back == before, "back at " + std::to_string(dpi) + " pixels per inch everything is as before");
  ::GetWindowRect(main, &now);
  Check(std::memcmp(&now, &window, sizeof(RECT)) == 0, "and the window is where it was");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"scale") {
    output_dir = argv[2];
    HWND main = nullptr;
    Check(WaitFor([&] { return (main = ::FindWindowW(kWindowClass, L"Quillan")) != nullptr; }, 60),
          "the Quillan window opens");
    if (main == nullptr) return 1;
    Check(WaitFor([&] { return ::IsWindowVisible(main) && FindByName(main, L"工具条1") != nullptr; }),
          "the window shows");
    const int result = ScaleChange(main);
    ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(WaitFor([&] { return !::IsWindow(main); }), "Close closes the window");
    return failures == 0 ? result : 1;
  }
  if (argc == 4 && std::wstring(argv[1]) == L"early-close") {
    return EarlyClose(argv[2], _wtoi(argv[3]));
  }
  if (argc == 2 && std::wstring(argv[1]) == L"close") {
    // The window's close button (the system menu's Close): the tool ends.
    HWND main = nullptr;
    Check(WaitFor([&] { return (main = ::FindWindowW(kWindowClass, L"Quillan")) != nullptr; }, 60),
          "the Quillan window opens");
    if (main == nullptr) return 1;
    // As a user would: once the window shows with its components.
    Check(WaitFor([&] { return ::IsWindowVisible(main) && FindByName(main, L"工具条1") != nullptr; }),
          "the window shows");
    ::Sleep(1000);
    ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(WaitFor([&] { return !::IsWindow(main); }), "Close closes the window");
    return failures == 0 ? 0 : 1;
  }
  if (argc != 3) {
    std::fputs(
        "usage: quillan_e2e_driver ALGORITHM_INDEX OUTPUT_DIR | close | scale OUTPUT_DIR |\n"
        "       early-close EXE STARTS\n",
        stderr);
    return 2;
  }
  const int algorithm = _wtoi(argv[1]);
  output_dir = argv[2];

  HWND main = nullptr;
  Check(WaitFor([&] { return (main = ::FindWindowW(kWindowClass, L"Quillan")) != nullptr; }, 60),
        "the Quillan window opens");
  if (main == nullptr) return 1;
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(main, &process_id);
  // (The window's icon is not checked here: wine answers WM_GETICON from another process
  // with no icon.)

  HWND list = nullptr;
  HWND password = nullptr;
  HWND input = nullptr;
  HWND result = nullptr;
  HWND toolbar = nullptr;
  WaitFor([&] {
    list = FindByName(main, L"组合框算法");
    password = FindByName(main, L"编辑框密码");
    input = FindByName(main, L"编辑框原文");
    result = FindByName(main, L"编辑框密文");
    toolbar = FindByName(main, L"工具条1");
    return list && password && input && result && toolbar;
  });
  Check(list && password && input && result && toolbar,
        "the components are found by their names");
  if (!(list && password && input && result && toolbar)) return 1;
  const ToolbarButtons buttons = ReadToolbar(toolbar);
  const int strengthen = buttons.Command(L"加强");
  const int encrypt = buttons.Command(L"加密");
  const int decrypt = buttons.Command(L"解密");
  const int copy = buttons.Command(L"复制");
  const int paste = buttons.Command(L"粘贴");
  Check(strengthen > 0 && encrypt > 0 && decrypt > 0 && copy > 0 && paste > 0 &&
            buttons.Command(L"退出") > 0,
        "the toolbar has 加强 加密 解密 复制 粘贴 退出 (" + std::to_string(buttons.buttons.size()) +
            " buttons)");
  Check((::GetWindowLongW(result, GWL_STYLE) & ES_READONLY) != 0 &&
            (::GetWindowLongW(input, GWL_STYLE) & ES_READONLY) == 0,
        "结果： is read-only, 目标： is not");
  Check((::GetWindowLongW(input, GWL_STYLE) & ES_MULTILINE) != 0 &&
            ::SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0) == L'*',
        "目标： has several lines, 密码： shows stars");
  HWND toolbar_parent = ::GetParent(toolbar);
  // The modal handlers (notices) are pressed by posting, so that this program goes on.
  auto press = [&](int command) {
    ::PostMessageW(toolbar_parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  };

  // The algorithm, chosen in the list as the list reports a choice.
  ::SendMessageW(list, CB_SETCURSEL, algorithm, 0);
  ::SendMessageW(::GetParent(list), WM_COMMAND,
                 MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  wchar_t item[64] = {};
  ::SendMessageW(list, CB_GETLBTEXT, algorithm, reinterpret_cast<LPARAM>(item));
  Check(WaitFor([&] { return ::SendMessageW(list, CB_GETCURSEL, 0, 0) == algorithm; }),
        "the list shows " + Utf8(item));

  // The list opened and closed as the user does it stays so: the window follows the user.
  ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  ::Sleep(1500);
  Check(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0, "the list stays open");
  ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  ::Sleep(1500);
  Check(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == 0, "the list stays closed");

  // A text that GBK cannot hold never enters a box (nor one with a private-use character,
  // which Windows' code page 936 gives GBK's user-defined areas and GBK elsewhere does not).
  for (const auto& [refused, name] :
       {std::pair<std::wstring, std::string>{kOutsideGbk, "한"},
        std::pair<std::wstring, std::string>{L"私\xE000用", "U+E000"}}) {
    SetText(input, refused);
    ::Sleep(500);
    Check(TextOf(input).empty(), "a text with " + name + " is refused (the box stays empty)");
  }

  // The text without a password: the notice, and nothing changes.
  SetText(input, kPlainText);
  Check(WaitFor([&] { return TextOf(input) == kPlainText; }), "the text is in 目标：");
  press(encrypt);
  AnswerNotice(process_id, kPasswordMissing, "加密 without a password");
  Check(TextOf(result).empty(), "结果： stays empty");

  for (bool strong : {false, true}) {
    const std::string mode = strong ? "strengthened" : "normal";
    if (strong) {
      press(strengthen);
      Check(WaitFor([&] {
              return (::SendMessageW(toolbar, TB_GETSTATE, strengthen, 0) & TBSTATE_PRESSED) != 0;
            }),
            "加强 shows pressed");
      SetText(input, kPlainText);
      Check(WaitFor([&] { return TextOf(input) == kPlainText; }), "the text is in 目标： again");
    } else {
      SetText(password, kPassword);
    }
    // 结果： holds the last decryption: the new ciphertext replaces it.
    const std::wstring before = TextOf(result);
    press(encrypt);
    std::wstring cipher;
    Check(WaitFor([&] {
            cipher = TextOf(result);
            return !cipher.empty() && cipher != before;
          }),
          mode + " 加密 fills 结果：");
    Log(mode + " ciphertext: " + Utf8(cipher.substr(0, 60)) + (cipher.size() > 60 ? "..." : ""));
    const bool shape_ok =
        strong ? cipher.find_first_not_of(
                     L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
                     std::wstring::npos
               : cipher.find_first_not_of(L"0123456789, ") == std::wstring::npos;
    Check(shape_ok, mode + " ciphertext has the mode's characters");

    press(copy);
    AnswerNotice(process_id, kCopiedNotice, mode + " 复制");
    const std::wstring copied = ClipboardText();
    Check(copied == cipher, mode + ": the clipboard holds the ciphertext");
    WriteFile(strong ? L"cipher_strong.txt" : L"cipher_normal.txt", copied);

    SetText(input, L"");
    Check(WaitFor([&] { return TextOf(input).empty(); }), "目标： emptied");
    press(paste);
    Check(WaitFor([&] { return TextOf(input) == cipher; }), mode + " 粘贴 puts it into 目标：");
    Check(WaitFor([&] { return TextOf(result).empty(); }), mode + " 粘贴 empties 结果：");
    press(decrypt);
    std::wstring plain;
    const bool decrypted = WaitFor([&] { return (plain = TextOf(result)) == kPlainText; });
    Check(decrypted, mode + " 解密 gives the text back (" + Utf8(plain) + ")");
  }

  // A clipboard text that GBK cannot hold is not pasted: the notice names the character that
  // stands in the way (as on Linux; a private-use character too, which Windows' code page 936
  // would give GBK's user-defined areas), and the boxes stay as they were.
  const std::wstring pasted_before = TextOf(input);
  const std::wstring result_before = TextOf(result);
  for (const auto& [text, name] : {std::pair<std::wstring, std::wstring>{kOutsideGbk, L"U+D55C"},
                                   std::pair<std::wstring, std::wstring>{L"私\xE000用", L"U+E000"}}) {
    SetClipboard(text);
    press(paste);
    AnswerNotice(process_id, kUnusableCharacter + name, "粘贴 of " + Utf8(name));
    Check(TextOf(input) == pasted_before && TextOf(result) == result_before,
          "粘贴 of " + Utf8(name) + " changes no box");
  }
  SetText(input, L"");
  Check(WaitFor([&] { return TextOf(input).empty(); }), "目标： emptied");
  // A click puts the focus into 目标：, and keys typed there go to the layer's box.
  ::PostMessageW(input, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::PostMessageW(input, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  for (const UINT key : {UINT{'Q'}, UINT{'U'}, UINT{'X'}, UINT{VK_BACK}}) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageW(input, WM_KEYDOWN, key, scan | 1);
    ::PostMessageW(input, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000001u));
  }
  std::wstring typed;
  const bool typed_ok = WaitFor([&] { return (typed = TextOf(input)) == L"qu"; });
  GUITHREADINFO gui{};
  gui.cbSize = sizeof(gui);
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &gui);
  Check(typed_ok, "typing q u x and Backspace into 目标： gives qu (" + Utf8(typed) +
                      "; the focus is in " + Utf8(NameOf(gui.hwndFocus)) + ")");

  SetText(input, kPlainText);
  WaitFor([&] { return TextOf(input) == kPlainText; });

  // The pointer rests on 加强, whose tip opens (and shows in the screenshot).
  RECT button{};
  if (ToolbarButtonRect(toolbar, strengthen, &button)) {
    POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ::ClientToScreen(toolbar, &centre);
    ::SetCursorPos(centre.x - 3, centre.y - 3);
    ::Sleep(100);
    ::SetCursorPos(centre.x, centre.y);
    ::Sleep(2500);
  }

  // The window as it is now, for the screenshot the script takes.
  WriteFile(L"ready_for_screenshot", L"");
  WaitFor([&] { return FileExists(L"screenshot_taken"); }, 30);

  // Escape ends the tool.
  ::PostMessageW(input, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  ::PostMessageW(input, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
  Check(WaitFor([&] { return !::IsWindow(main); }), "Escape closes the window");

  Log(failures == 0 ? "all steps passed" : std::to_string(failures) + " step(s) failed");
  return failures == 0 ? 0 : 1;
}
