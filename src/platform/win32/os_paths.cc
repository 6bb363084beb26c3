/*
 * Joins the program's UTF-8 paths to the system's wide calls and to GBK text, and answers
 * questions about paths: where the separators are, where the program and the current directory
 * are, whether a path names something and of what kind, and which names a wildcard matches. Every
 * query that reaches the file system first turns the path into UTF-16 with WidePath. An empty
 * result from WidePath makes the query fail without calling the system. The kind checks all read
 * the one attribute word that Attributes returns.
 */
#include <algorithm>
#include <optional>

#include "platform/os/paths.h"
#include "platform/win32/code_page.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// An empty wide path gives INVALID_FILE_ATTRIBUTES, the same value a missing file gives, so
// callers need to check for only one failure value.
DWORD Attributes(const std::string& path) {
  const std::wstring wide = win32::WidePath(path);
  return wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
}

}  // namespace

std::string PathFromGbk(const std::string& gbk) {
  return win32::Utf16ToUtf8(win32::GbkToUtf16(gbk));
}

// If the path is not valid UTF-8, or holds a character that GBK cannot carry, the bytes come back
// unchanged.
std::string GbkFromPath(const std::string& path) {
  const std::optional<std::wstring> wide = win32::Utf8ToUtf16(path);
  if (!wide) return path;
  std::optional<std::string> gbk = win32::Utf16ToGbk(*wide);
  return gbk ? *gbk : path;
}

// ':' counts as a separator so that a drive prefix such as "C:name" splits after the colon; with
// none of the three present the result is npos.
std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\:"); }

bool HasDirectory(std::string_view path) {
  return path.find_first_of("/\\:") != std::string_view::npos;
}

std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    // A count below the buffer size is the whole path. A count that fills the buffer may be cut
    // short, so the buffer doubles (260, 520, ... 33280), and once it holds at least 32768 units
    // the call gives up with an empty string.
    if (n < buffer.size()) {
      buffer.resize(n);
      return win32::Utf16ToUtf8(buffer);
    }
    if (buffer.size() >= 32768) return std::string();  // the longest path Windows has
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentDirectory() {
  // Without a buffer the call returns the size needed, terminator included. The second call
  // returns the length without it, so a count at or above `needed` means the directory grew
  // between the two calls.
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return std::string();
  std::wstring buffer(needed, L'\0');
  const DWORD n = GetCurrentDirectoryW(needed, buffer.data());
  if (n == 0 || n >= needed) return std::string();
  buffer.resize(n);
  return win32::Utf16ToUtf8(buffer);
}

bool ChangeDirectory(const std::string& path) {
  const std::wstring wide = win32::WidePath(path);
  return !wide.empty() && SetCurrentDirectoryW(wide.c_str()) != 0;
}

bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  // Devices such as NUL are excluded along with directories.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool IsWritable(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::vector<std::string> MatchingNames(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  // The system's own wildcard rules, as every Windows program matches names.
  const std::wstring query = win32::WidePath(directory + pattern);
  if (query.empty()) return names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(query.c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(win32::Utf16ToUtf8(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  // Sorting by byte order makes the result independent of the order the file system lists names.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quillan::os
