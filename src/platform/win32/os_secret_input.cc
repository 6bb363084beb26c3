#include <cstdlib>
#include <string>

#include "platform/os/console_text.h"
#include "platform/os/memory.h"
#include "platform/os/secret_input.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// The console's input while the prompt has turned its echo off, so that a Ctrl+C or a closed
// window during the prompt gives the console back as it was.
HANDLE prompt_input = nullptr;
DWORD prompt_saved_mode = 0;

BOOL WINAPI RestoreEcho(DWORD) {
  if (prompt_input != nullptr) SetConsoleMode(prompt_input, prompt_saved_mode);
  return FALSE;  // the usual handling follows
}

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void Show(HANDLE console, std::string_view utf8) {
  std::wstring units;
  Utf8ToUtf16 decoder;
  auto put = [&units](char16_t u) { units.push_back(static_cast<wchar_t>(u)); };
  decoder.Feed(utf8, put);
  decoder.Finish(put);
  DWORD written = 0;
  WriteConsoleW(console, units.data(), static_cast<DWORD>(units.size()), &written, nullptr);
}

}  // namespace

// The console itself (CONIN$, CONOUT$), whatever standard input and output are: a password is
// neither shown nor taken from a pipe that was meant for the data.
PromptResult PromptWithoutEcho(std::string_view prompt, SecretSink& sink) {
  const HANDLE input = OpenConsole(L"CONIN$");
  if (input == INVALID_HANDLE_VALUE) return PromptResult::kNoTerminal;
  const HANDLE output = OpenConsole(L"CONOUT$");
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) {
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    CloseHandle(input);
    return PromptResult::kNoTerminal;
  }
  prompt_saved_mode = mode;
  prompt_input = input;
  SetConsoleCtrlHandler(RestoreEcho, TRUE);
  SetConsoleMode(input, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
  Show(output, prompt);

  // The line, up to its "\r\n" (or a Ctrl+Z), a few units at a time.
  auto put = [&sink](char byte) { sink.Append(byte); };
  PromptLineText line;
  PromptResult result = PromptResult::kRead;
  wchar_t units[64];
  for (bool ended = false; !ended;) {
    DWORD got = 0;
    if (!ReadConsoleW(input, units, static_cast<DWORD>(std::size(units)), &got, nullptr)) {
      result = PromptResult::kFailed;
      break;
    }
    ended = got == 0 || line.Feed(units, got, put);
  }
  line.Finish(put);
  SecureZero(units, sizeof(units));

  SetConsoleMode(input, mode);
  SetConsoleCtrlHandler(RestoreEcho, FALSE);
  prompt_input = nullptr;
  // The line break that the echo would have shown.
  Show(output, "\n");
  CloseHandle(output);
  CloseHandle(input);
  return result;
}

bool ReadSecretEnvironment(const char* name, SecretSink& sink) {
  std::wstring wide_name;
  for (const char* p = name; *p != '\0'; ++p) wide_name.push_back(static_cast<wchar_t>(*p));
  const wchar_t* value = _wgetenv(wide_name.c_str());
  if (value == nullptr) return false;
  auto put = [&sink](char byte) { sink.Append(byte); };
  Utf16ToUtf8 decoder;
  decoder.Feed(value, std::wstring_view(value).size(), put);
  decoder.Finish(put);
  return true;
}

}  // namespace quillan::os
