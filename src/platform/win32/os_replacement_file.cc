#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/replacement_file.h"
#include "platform/win32/code_page.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// A name for the pending file that no other process or thread picks at the same time.
std::string PendingName(const std::string& target, unsigned attempt) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  char suffix[32];
  std::snprintf(suffix, sizeof(suffix), ".%05lx%04x%02x",
                static_cast<unsigned long>(GetCurrentProcessId() & 0xFFFFF),
                static_cast<unsigned>(counter.QuadPart & 0xFFFF), attempt & 0xFF);
  return target + suffix;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& destination) : target_(destination) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = PendingName(target_, attempt);
    const std::wstring wide = win32::WidePath(name);
    if (wide.empty()) return;
    // Readable and writable by its owner; not inherited by child processes.
    fd_ = _wopen(wide.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
    if (fd_ >= 0) {
      path_ = std::move(name);
      return;
    }
    if (errno != EEXIST) return;
  }
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !path_.empty()) _wunlink(win32::WidePath(path_).c_str());
}

// Windows files carry no permission bits but read-only, which the file, made for writing, does
// not have; its access follows the directory's as for any file a program makes.
bool ReplacementFile::GiveFinalMode(int) const { return true; }

bool ReplacementFile::Commit() {
  const std::wstring from = win32::WidePath(path_);
  const std::wstring to = win32::WidePath(target_);
  committed_ = !from.empty() && !to.empty() &&
               MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  return committed_;
}

}  // namespace quillan::os
