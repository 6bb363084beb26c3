// How the compiled routines call commands: core commands through the service table's slot 3,
// the crypto library's through slot 2 with its index in the program's library list, and
// the free service for every value they are done with.
#ifndef QUILLAN_APP_COMMANDS_H_
#define QUILLAN_APP_COMMANDS_H_

#include <cstdint>
#include <initializer_list>

#include "runtime/arg_record.h"
#include "runtime/core_commands.h"
#include "runtime/library.h"
#include "runtime/service_table.h"

namespace quillan::app {

using runtime::ArgRecord;

inline ArgRecord Core(runtime::CommandEntry entry, std::initializer_list<ArgRecord> args) {
  return runtime::CallCore(entry, args);
}

// The crypto library's three commands as the program's record for it lists them.
ArgRecord Hashbin(const void* data, std::int32_t type);
ArgRecord Encodebin(const void* data, const char* key, std::int32_t algorithm);
ArgRecord Decodebin(const char* text, const char* key, std::int32_t algorithm);

// Text and byte-set arguments are never null: a null variable passes the constant empty
// value.
ArgRecord TextArg(const char* text);
ArgRecord BytesArg(const void* bytes);

// The free service (slot 8); null and constants are left alone.
void FreeValue(const void* value);

// Frees a value when it goes out of scope, so that no early return leaks one.
class Owned {
 public:
  explicit Owned(void* value = nullptr) : value_(value) {}
  explicit Owned(ArgRecord record) : value_(record.AsPointer()) {}
  ~Owned() { FreeValue(value_); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  void* get() const { return value_; }
  const char* text() const { return static_cast<const char*>(value_); }
  void* release() {
    void* v = value_;
    value_ = nullptr;
    return v;
  }
  void reset(void* value) {
    FreeValue(value_);
    value_ = value;
  }

 private:
  void* value_;
};

}  // namespace quillan::app

#endif  // QUILLAN_APP_COMMANDS_H_
