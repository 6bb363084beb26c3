#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/os/console_text.h"
#include "platform/os/standard_streams.h"
#include "platform/win32/windows_api.h"
// After windows.h, which it builds on.
#include <winternl.h>

namespace quillan::os {

namespace {

// Windows moves at most this much in one call.
constexpr DWORD kLargestTransfer = DWORD{1} << 30;
// UTF-16 units handed to the console in one call.
constexpr std::size_t kConsolePiece = 8192;

HANDLE Handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::kOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::kError:
      return GetStdHandle(STD_ERROR_HANDLE);
  }
  return nullptr;
}

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return Usable(handle) && GetConsoleMode(handle, &mode) != 0;
}

bool IsRegularFile(HANDLE handle) {
  if (!Usable(handle) || GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(handle, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Text for a console: UTF-8 taken in pieces, shown in UTF-16. A character that a piece
// leaves unfinished waits for the next piece; at the program's end its bytes are shown as
// U+FFFD, as any other bytes that start no character.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(StandardStream stream) : stream_(stream) {}
  ~ConsoleWriter() {
    if (!decoder_.pending()) return;
    std::wstring units;
    decoder_.Finish([&units](char16_t u) { units.push_back(static_cast<wchar_t>(u)); });
    Show(Handle(stream_), units);
  }

  bool Write(HANDLE console, std::string_view bytes) {
    std::wstring units;
    units.reserve(bytes.size());
    decoder_.Feed(bytes, [&units](char16_t u) { units.push_back(static_cast<wchar_t>(u)); });
    return Show(console, units);
  }

 private:
  static bool Show(HANDLE console, std::wstring_view units) {
    while (!units.empty()) {
      std::size_t n = std::min(units.size(), kConsolePiece);
      // A surrogate pair goes out in one call.
      if (n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;
      DWORD written = 0;
      if (!WriteConsoleW(console, units.data(), static_cast<DWORD>(n), &written, nullptr) ||
          written == 0) {
        return false;
      }
      units.remove_prefix(std::min<std::size_t>(written, units.size()));
    }
    return true;
  }

  StandardStream stream_;
  Utf8ToUtf16 decoder_;
};

ConsoleWriter& WriterFor(StandardStream stream) {
  static ConsoleWriter output(StandardStream::kOutput);
  static ConsoleWriter error(StandardStream::kError);
  return stream == StandardStream::kError ? error : output;
}

// What the user types at the console, as UTF-8 with "\n" line breaks, up to a Ctrl+Z.
class ConsoleReader {
 public:
  std::int64_t Read(HANDLE console, char* buffer, std::size_t capacity) {
    while (ready_.size() == served_ && !ended_) {
      ready_.clear();
      served_ = 0;
      wchar_t units[4096];
      DWORD got = 0;
      if (!ReadConsoleW(console, units, static_cast<DWORD>(std::size(units)), &got, nullptr)) {
        return -1;
      }
      if (got == 0 || !text_.Feed(units, got, ready_)) {
        if (got == 0) text_.Finish(ready_);
        ended_ = true;
      }
    }
    const std::size_t n = std::min(capacity, ready_.size() - served_);
    ready_.copy(buffer, n, served_);
    served_ += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  ConsoleInputText text_;
  std::string ready_;
  std::size_t served_ = 0;
  bool ended_ = false;
};

// The access that a handle was opened with, or 0 when the system does not say.
ACCESS_MASK GrantedAccess(HANDLE handle) {
  using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return 0;
  const auto query = reinterpret_cast<QueryObject>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryObject")));
  PUBLIC_OBJECT_BASIC_INFORMATION info{};
  if (query == nullptr ||
      query(handle, ObjectBasicInformation, &info, sizeof(info), nullptr) < 0) {
    return 0;
  }
  return info.GrantedAccess;
}

}  // namespace

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(StandardStream stream) { return IsConsole(Handle(stream)); }

std::int64_t ReadStandardInput(char* buffer, std::size_t capacity) {
  const HANDLE input = Handle(StandardStream::kInput);
  if (!Usable(input)) return -1;
  if (IsConsole(input)) {
    static ConsoleReader reader;
    return reader.Read(input, buffer, capacity);
  }
  DWORD got = 0;
  if (ReadFile(input, buffer, static_cast<DWORD>(std::min<std::size_t>(capacity, kLargestTransfer)),
               &got, nullptr)) {
    return got;
  }
  // A pipe whose writer has closed it is at its end.
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
}

bool WriteStandardStream(StandardStream stream, std::string_view bytes) {
  const HANDLE output = Handle(stream);
  if (!Usable(output)) return false;
  if (IsConsole(output)) return WriterFor(stream).Write(output, bytes);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestTransfer));
    if (!WriteFile(output, bytes.data(), n, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::int64_t RegularFileOffset(StandardStream stream) {
  const HANDLE handle = Handle(stream);
  if (!IsRegularFile(handle)) return -1;
  LARGE_INTEGER position;
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(handle, zero, &position, FILE_CURRENT)) return -1;
  return position.QuadPart;
}

bool SeekStandardStream(StandardStream stream, std::int64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = offset;
  return SetFilePointerEx(Handle(stream), to, nullptr, FILE_BEGIN) != 0;
}

// A handle opened to append alone (FILE_APPEND_DATA without FILE_WRITE_DATA) writes at the
// file's end whatever its offset; one opened to write writes at its offset, even when a shell
// moved that to the end first (cmd's ">>").
bool AppendsToEnd(StandardStream stream) {
  const ACCESS_MASK access = GrantedAccess(Handle(stream));
  return (access & FILE_APPEND_DATA) != 0 && (access & FILE_WRITE_DATA) == 0;
}

bool TruncateStandardStream(StandardStream stream, std::int64_t length) {
  const HANDLE handle = Handle(stream);
  return SeekStandardStream(stream, length) && SetEndOfFile(handle) != 0;
}

}  // namespace quillan::os
