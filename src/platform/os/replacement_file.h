// The file that a file command writes: created beside the destination and moved over it only
// once complete, so that a failure leaves the destination as it was and a destination equal to
// the source is read whole before it is replaced. It is created readable by its owner alone,
// since it may receive a decrypted file, and gets its final permissions only when complete.
// Removed on destruction unless committed.
#ifndef QUILLAN_PLATFORM_OS_REPLACEMENT_FILE_H_
#define QUILLAN_PLATFORM_OS_REPLACEMENT_FILE_H_

#include <string>

namespace quillan::os {

class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& destination);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // The descriptor for a stream to own, or -1 when the file could not be created.
  int fd() const { return fd_; }
  // Gives the complete file, still open as fd, its final permissions: the replaced file's, or
  // what a new file gets from the process's settings.
  bool GiveFinalMode(int fd) const;
  // Moves the closed file over the destination and makes the move durable. False when either
  // fails; after a failed sync the destination is replaced but may not be on disk yet.
  bool Commit();

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_REPLACEMENT_FILE_H_
