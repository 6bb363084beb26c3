// encodebin, decodebin, encodefile and decodefile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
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

// The file a file command writes: created beside the destination and moved over it only once
// complete, so that a failure leaves the destination as it was and a destination equal to
// the source is read whole before it is replaced. Removed on destruction unless committed.
class PendingFile {
 public:
  explicit PendingFile(const std::string& destination) : target_(ResolveTarget(destination)) {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof(suffix), ".%08x.tmp", static_cast<unsigned>(random()));
      path_ = target_ + suffix;
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    // A replaced file keeps its permissions.
    struct stat st;
    if (fd_ >= 0 && stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      fchmod(fd_, st.st_mode & 07777);
    }
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!committed_ && !path_.empty() && fd_ >= 0) unlink(path_.c_str());
  }

  // The descriptor for the stream to own, or -1 when the file could not be created.
  int fd() const { return fd_; }
  bool Commit() {
    committed_ = rename(path_.c_str(), target_.c_str()) == 0;
    return committed_;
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
                 std::string_view password, int algorithm) {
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
    if (in.failed() || out.failed() || !out.SyncAndClose()) return false;
    // An empty source still leaves an empty destination file, and answers false.
    return pending.Commit() && total != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string EncodeBin(std::string_view data, std::string_view password, int algorithm) {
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

std::string DecodeBin(std::string_view text, std::string_view password, int algorithm) {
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
                std::string_view password, int algorithm) {
  return ProcessFile<true>(source, destination, password, algorithm);
}

bool DecodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) {
  return ProcessFile<false>(source, destination, password, algorithm);
}

}  // namespace quillan::cryptolib
