/*
 * Implements the os file calls on Windows. UTF-8 paths are widened for CreateFileW, and the handle
 * becomes a C runtime descriptor, so reads, writes, closing, syncing and size go through _read,
 * _write, _close, _commit and _fstati64.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/os/file_io.h"
#include "platform/os/paths.h"
#include "platform/win32/code_page.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// The C library moves at most this much in one call.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

}  // namespace

int OpenForReading(const std::string& path) {
  const std::wstring wide = win32::WidePath(path);
  // WidePath gives an empty string for an empty path or invalid UTF-8, and that is reported as a
  // missing file.
  if (wide.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Shared for deleting too, so that a file command may replace the file it reads.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A directory gives EISDIR, a missing file or path gives ENOENT, and every other failure gives
    // EACCES.
    if (IsDirectory(path)) {
      errno = EISDIR;
    } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      errno = ENOENT;
    } else {
      errno = EACCES;
    }
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  // If _open_osfhandle fails, the handle is closed here. On success the descriptor owns it, and
  // _close releases both.
  if (fd < 0) CloseHandle(file);
  return fd;
}

std::int64_t ReadSome(int fd, void* buffer, std::size_t count) {
  // Transfers are capped at 1 GiB, so a caller may get a short count and must loop.
  return _read(fd, buffer, static_cast<unsigned>(std::min(count, kLargestTransfer)));
}

std::int64_t WriteSome(int fd, const void* buffer, std::size_t count) {
  return _write(fd, buffer, static_cast<unsigned>(std::min(count, kLargestTransfer)));
}

bool CloseFile(int fd) { return _close(fd) == 0; }

bool SyncFile(int fd) { return _commit(fd) == 0; }

std::optional<std::uint64_t> FileSize(int fd) {
  struct _stati64 st;
  if (_fstati64(fd, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool IsDirectory(int fd) {
  struct _stati64 st;
  return _fstati64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFDIR;
}

}  // namespace quillan::os
