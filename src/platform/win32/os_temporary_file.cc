/*
 * Provides a scratch file that lives only as long as its TemporaryFile. The constructor creates
 * the file under a fresh name in the temporary folder and stores the Win32 handle as an integer.
 * That handle is set only when creation succeeds. Write and Read move at most 1 GiB per system
 * call, and Rewind goes back to the start so that what was written can be read again.
 */
#include <algorithm>
#include <string>

#include "platform/os/temporary_file.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// The system calls take DWORD counts, so each piece is capped at 2^30 bytes.
constexpr DWORD kLargestTransfer = DWORD{1} << 30;

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A new file in the user's temporary folder, shared with no one, deleted by the system when
// its handle is closed, even when the process ends without closing it.
HANDLE CreateTemporaryFile() {
  wchar_t directory[MAX_PATH + 2];
  const DWORD length = GetTempPathW(static_cast<DWORD>(std::size(directory)), directory);
  // On success the length excludes the terminator; a value at or above the buffer size is the size
  // needed, meaning the path did not fit.
  if (length == 0 || length >= std::size(directory)) return INVALID_HANDLE_VALUE;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The process id fills the high bits, and the counter times a large odd constant changes the
    // name even when two attempts fall in the same tick.
    const unsigned long long tag =
        (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
        static_cast<unsigned long long>(now.QuadPart) ^ (++counter * 0x9E3779B97F4A7C15ull);
    std::wstring path(directory, length);
    path += L"quillan-" + std::to_wstring(tag) + L".tmp";
    // CREATE_NEW fails when the name is already taken, and share mode 0 keeps other opens out.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    // Only a name clash is retried, up to 16 times; any other error ends the attempts at once.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

TemporaryFile::TemporaryFile() {
  const HANDLE file = CreateTemporaryFile();
  if (file != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(file);
}

TemporaryFile::~TemporaryFile() {
  if (is_open()) CloseHandle(AsHandle(handle_));
}

bool TemporaryFile::Write(const char* bytes, std::size_t n) {
  while (n > 0) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(n, kLargestTransfer));
    // A successful write of zero bytes would loop forever, so it counts as failure.
    if (!WriteFile(AsHandle(handle_), bytes, piece, &written, nullptr) || written == 0) {
      return false;
    }
    bytes += written;
    n -= written;
  }
  return true;
}

std::int64_t TemporaryFile::Read(char* buffer, std::size_t capacity) {
  DWORD got = 0;
  const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(capacity, kLargestTransfer));
  // Returns 0 at the end of the file and -1 on failure.
  if (!ReadFile(AsHandle(handle_), buffer, piece, &got, nullptr)) return -1;
  return got;
}

bool TemporaryFile::Rewind() {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(AsHandle(handle_), zero, nullptr, FILE_BEGIN) != 0;
}

}  // namespace quillan::os
