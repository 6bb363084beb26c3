// A temporary file with no name that another process could open: in the system's temporary
// directory, readable by this process alone, and gone when it is closed (or the process
// ends), so that what it held never outlives the run.
#ifndef QUILLAN_PLATFORM_OS_TEMPORARY_FILE_H_
#define QUILLAN_PLATFORM_OS_TEMPORARY_FILE_H_

#include <cstddef>
#include <cstdint>

namespace quillan::os {

class TemporaryFile {
 public:
  // Creates the file; is_open() says whether that worked.
  TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  bool is_open() const { return handle_ != kNone; }
  // Writes all n bytes at the offset; false when they could not all be written.
  bool Write(const char* bytes, std::size_t n);
  // The next bytes from the offset, at most capacity of them; 0 at the end, -1 on an error.
  std::int64_t Read(char* buffer, std::size_t capacity);
  // Puts the offset back at the first byte.
  bool Rewind();

 private:
  static constexpr std::intptr_t kNone = -1;
  // A descriptor, or on Windows the file's handle.
  std::intptr_t handle_ = kNone;
};

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_TEMPORARY_FILE_H_
