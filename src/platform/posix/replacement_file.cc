#include "platform/os/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace quillan::os {

namespace {

// The mode a new file gets from the umask: 0666 & ~umask. The umask is read from the
// process's status rather than set and reset, which would race with other threads creating
// files; where it cannot be read the file keeps the private 0600.
mode_t NewFileMode() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return 0600;
  char line[256];
  unsigned umask_bits = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof(line), status) != nullptr) {
    found = std::sscanf(line, "Umask: %o", &umask_bits) == 1;
  }
  std::fclose(status);
  return found ? static_cast<mode_t>(0666 & ~umask_bits) : 0600;
}

// fsync of the directory that holds path, so that a rename in it is on disk. A file system
// that cannot sync a directory (EINVAL) has nothing more to do.
bool SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

// A destination that is a symbolic link is written through to the file it names.
std::string ResolveTarget(const std::string& destination) {
  struct stat st;
  if (lstat(destination.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(destination.c_str(), nullptr)) {
      std::string resolved(real);
      std::free(real);
      return resolved;
    }
  }
  return destination;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& destination)
    : target_(ResolveTarget(destination)) {
  // mkostemp creates the file with mode 0600.
  std::string name = target_ + ".XXXXXX";
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ >= 0) path_ = std::move(name);
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !path_.empty()) unlink(path_.c_str());
}

bool ReplacementFile::GiveFinalMode(int fd) const {
  struct stat st;
  const mode_t mode = stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                          ? st.st_mode & 07777
                          : NewFileMode();
  return fchmod(fd, mode) == 0;
}

bool ReplacementFile::Commit() {
  committed_ = rename(path_.c_str(), target_.c_str()) == 0;
  return committed_ && SyncDirectoryOf(target_);
}

}  // namespace quillan::os
