/*
 * Path and directory queries for POSIX: names pass unchanged between GBK and the file system, '/'
 * is the only separator, and the other functions wrap stat, access, getcwd, readlink and directory
 * listing, giving an empty string or false where the call fails.
 */
#include "platform/os/paths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace quillan::os {

std::string PathFromGbk(const std::string& gbk) { return gbk; }

std::string GbkFromPath(const std::string& path) { return path; }

std::size_t LastSeparator(std::string_view path) { return path.rfind('/'); }

bool HasDirectory(std::string_view path) { return path.find('/') != std::string_view::npos; }

std::string ExecutablePath() {
  std::array<char, 4096> buffer;
  // readlink adds no terminator, so the length n alone marks the end; an error or an empty result
  // gives "".
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n <= 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return "";
  // getcwd writes a terminated string into the zero-filled buffer, and cutting at the first '\0'
  // drops the unused tail.
  path.resize(path.find('\0'));
  return path;
}

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsWritable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

std::vector<std::string> MatchingNames(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  // An empty directory name lists the current directory.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
    names.push_back(std::move(name));
  }
  closedir(dir);
  // readdir gives no particular order, so the names are sorted bytewise to make the result
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quillan::os
