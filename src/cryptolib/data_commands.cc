// encodebin, decodebin, encodefile and decodefile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "algorithms/algorithm_table.h"
#include "algorithms/sha1.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/file_stream.h"

namespace quillan::cryptolib {

namespace {

// Cipher objects wipe themselves on destruction; this also covers the paths that leave
// through an exception.
std::unique_ptr<Cipher> KeyedCipher(int algorithm, std::string_view password) {
  std::unique_ptr<Cipher> cipher = MakeCipher(algorithm);
  if (cipher != nullptr) cipher->InitFromPassword(password, MakeHash<Sha1>);
  return cipher;
}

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

// The file a file command writes: created beside the destination and moved over it only once
// complete, so that a failure leaves the destination as it was and a destination equal to
// the source is read whole before it is replaced. It is created readable by its owner alone
// (mkostemp's 0600), since it may receive a decrypted file, and gets its final mode only when
// complete. Removed on destruction unless committed.
class PendingFile {
 public:
  explicit PendingFile(const std::string& destination) : target_(ResolveTarget(destination)) {
    std::string name = target_ + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) path_ = std::move(name);
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!committed_ && !path_.empty()) unlink(path_.c_str());
  }

  // The descriptor for the stream to own, or -1 when the file could not be created.
  int fd() const { return fd_; }
  // The complete file's mode: the replaced file's (a symbolic link's target's), or what a new
  // file gets.
  bool GiveFinalMode(int fd) const {
    struct stat st;
    const mode_t mode = stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                            ? st.st_mode & 07777
                            : NewFileMode();
    return fchmod(fd, mode) == 0;
  }
  // Moves the file over the destination and syncs the directory. False when either fails;
  // after a failed sync the destination is replaced but may not be on disk yet.
  bool Commit() {
    committed_ = rename(path_.c_str(), target_.c_str()) == 0;
    return committed_ && SyncDirectoryOf(target_);
  }

 private:
  // A destination that is a symbolic link is written through to the file it names.
  static std::string ResolveTarget(const std::string& destination) {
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

  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

template <bool kEncrypt>
bool ProcessFile(const std::string& source, const std::string& destination,
                 std::string_view password, int algorithm) noexcept {
  struct stat st;
  if (stat(source.c_str(), &st) != 0) return false;
  if (FindCipher(algorithm) == nullptr) return false;
  try {
    FileByteStream in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.is_open()) return false;
    PendingFile pending(destination);
    if (pending.fd() < 0) return false;
    FileByteStream out(pending.fd());
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return false;
    const std::uint64_t size = in.Size();
    const std::uint64_t total = kEncrypt ? cipher->EncryptStreamData(in, out, size)
                                         : cipher->DecryptStreamData(in, out, size);
    cipher->Wipe();
    if (in.failed() || out.failed()) return false;
    if (!pending.GiveFinalMode(out.fd()) || !out.SyncAndClose()) return false;
    // An empty source still leaves an empty destination file, and answers false.
    return pending.Commit() && total != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string EncodeBin(std::string_view data, std::string_view password, int algorithm) noexcept {
  if (data.empty() || FindCipher(algorithm) == nullptr) return "";
  try {
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return "";
    std::string text = cipher->EncryptText(data);
    cipher->Wipe();
    return text;
  } catch (...) {
    return "";
  }
}

std::string DecodeBin(std::string_view text, std::string_view password, int algorithm) noexcept {
  if (text.empty() || FindCipher(algorithm) == nullptr) return "";
  try {
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return "";
    std::string data = cipher->DecryptText(text);
    cipher->Wipe();
    return data;
  } catch (...) {
    return "";
  }
}

bool EncodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept {
  return ProcessFile<true>(source, destination, password, algorithm);
}

bool DecodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept {
  return ProcessFile<false>(source, destination, password, algorithm);
}

}  // namespace quillan::cryptolib
