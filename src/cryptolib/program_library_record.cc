#include "cryptolib/program_library_record.h"

#include <iterator>

#include "cryptolib/command_numbers.h"
#include "cryptolib/glue.h"
#include "cryptolib/library_texts.h"

namespace quillan::cryptolib {

namespace {

// A stub jumps through its slot; before the glue has filled it the result stays zero.
template <int kSlot>
void JumpStub(runtime::ArgRecord* result, std::int32_t count, runtime::ArgRecord* args) {
  const runtime::CommandEntry entry = JumpSlots()[kSlot];
  if (entry != nullptr) entry(result, count, args);
}

// In the order of kProgramHashBin, kProgramEncodeBin and kProgramDecodeBin.
constexpr runtime::CommandEntry kStubs[] = {
    JumpStub<command::kHashBin>,
    JumpStub<command::kEncodeBin>,
    JumpStub<command::kDecodeBin>,
};

runtime::LibraryRecord MakeRecord() {
  runtime::LibraryRecord r;
  r.identifier = kLibraryTexts.identifier;
  r.version_major = 1;
  r.version_minor = 1;
  r.build = 0;
  r.first_version[0] = 3;
  r.second_version[0] = 3;
  r.display_name = kLibraryTexts.display_name;
  r.marker = 1;
  r.command_count = static_cast<std::int32_t>(std::size(kStubs));
  r.commands = kStubs;
  r.notify = GlueNotify;
  return r;
}

}  // namespace

const runtime::LibraryRecord& CryptoProgramLibraryRecord() {
  static const runtime::LibraryRecord record = MakeRecord();
  return record;
}

}  // namespace quillan::cryptolib
