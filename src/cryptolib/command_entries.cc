/*
 * Adapts the library's commands to the runtime's calling form. Each entry reads its argument
 * records by position, turns them into views, paths or integers, calls the matching crypto_api
 * function and overwrites *result with a freshly tagged record. GetdataAdd and Getadd do not call
 * the API; they work out addresses from the first argument's type tag. kCommandEntries lists the
 * entries in command-number order.
 */
#include "cryptolib/command_entries.h"

#include <cstdint>
#include <string>

#include "cryptolib/crypto_api.h"
#include "cryptolib/result_helpers.h"
#include "cryptolib/frame/secure_wipe.h"
#include "platform/os/paths.h"
#include "runtime/arg_record.h"
#include "runtime/values.h"

namespace quillan::cryptolib {

namespace {

using runtime::ArgRecord;
using runtime::TypeTag;

// Tags with this bit clear go to the first branch of both address commands; there, only
// kDeclaredArrayBit decides between a real address and zero.
constexpr TypeTag kTopBit = 0x80000000;
constexpr TypeTag kDeclaredArrayBit = 0x40000000;

// These helpers return non-owning views, so each result is used only inside the entry call that
// made it.
std::string_view Text(const ArgRecord& a) { return runtime::TextView(a.AsText()); }
std::string_view Bytes(const ArgRecord& a) { return BytesArgument(a.AsPointer()); }
// File names arrive as runtime texts; the library takes the system's own form of a path.
std::string Path(const ArgRecord& a) { return os::PathFromGbk(std::string(Text(a))); }

// The tag tells the runtime how to read the pointer: kTagText for SetText, kTagBytes for SetBytes.
void SetText(ArgRecord* result, std::string_view text) {
  *result = ArgRecord::Pointer(MakeTextResult(text), runtime::kTagText);
}
void SetBytes(ArgRecord* result, std::string_view bytes) {
  *result = ArgRecord::Pointer(MakeBytesResult(bytes), runtime::kTagBytes);
}
// True is all bits set.
void SetBool(ArgRecord* result, bool value) {
  *result = ArgRecord::Make(value ? 0xFFFFFFFFu : 0u, runtime::kTagBool);
}
// Used only by rol and ror; the value keeps the runtime's integer tag.
void SetInt(ArgRecord* result, std::int32_t value) { *result = ArgRecord::Int(value); }
// An address fills the whole 64-bit value; the tag stays the declared integer.
void SetAddress(ArgRecord* result, std::uintptr_t address) {
  *result = ArgRecord::Make(address, runtime::kTagInt);
}

// Reads the pointer-sized word stored at address. A zero address gives zero instead of a
// dereference of null.
std::uintptr_t PointerAt(std::uintptr_t address) {
  return address == 0 ? 0 : *reinterpret_cast<const std::uintptr_t*>(address);
}

// These tags make GetdataAdd return the variable's own address as the data address. Text, byte-set
// and array tags are instead read through one stored pointer.
bool StoredInVariable(TypeTag tag) {
  switch (tag) {
    case runtime::kTagBool:
    case runtime::kTagDateTime:
    case runtime::kTagSubroutine:
    case runtime::kTagByte:
    case runtime::kTagShort:
    case runtime::kTagInt:
    case runtime::kTagLong:
    case runtime::kTagFloat:
    case runtime::kTagDouble:
      return true;
    default:
      return false;
  }
}

// GetdataAdd: where the data of a variable or array lives.
void GetdataAdd(ArgRecord* result, std::int32_t, ArgRecord* args) {
  // The record's value is the variable's address, not its contents.
  const auto address = static_cast<std::uintptr_t>(args[0].Value());
  const TypeTag tag = args[0].tag;
  std::uintptr_t data = 0;
  if ((tag & kTopBit) == 0) {
    // Declared arrays store a pointer to their data. Any other tag with the top bit clear gives 0.
    data = (tag & kDeclaredArrayBit) != 0 ? PointerAt(address) : 0;
  } else if (tag == kAnyType) {
    data = 0;
  } else if (StoredInVariable(tag)) {
    data = address;
  } else if (tag == runtime::kTagText) {
    data = PointerAt(address);
  } else if (tag == runtime::kTagBytes) {
    // A byte set's data starts 8 bytes past its block; a null block gives 0 rather than 8.
    const std::uintptr_t block = PointerAt(address);
    data = block == 0 ? 0 : block + 8;
  } else {
    // An array whose block is null or whose count is zero yields 0, so an empty array never
    // reports a data address.
    const std::uintptr_t block = PointerAt(address);
    const ArrayData array = ReadBytesArgument(reinterpret_cast<const void*>(block));
    data = block != 0 && array.count != 0 ? reinterpret_cast<std::uintptr_t>(array.data) : 0;
  }
  SetAddress(result, data);
}

// Getadd: the address of the variable itself.
void Getadd(ArgRecord* result, std::int32_t, ArgRecord* args) {
  // Unlike GetdataAdd, no indirection happens here. For example, a declared array gives the
  // variable's own address, and a top-bit-clear tag without the array bit gives 0.
  const auto address = static_cast<std::uintptr_t>(args[0].Value());
  const TypeTag tag = args[0].tag;
  if ((tag & kTopBit) == 0) {
    SetAddress(result, (tag & kDeclaredArrayBit) != 0 ? address : 0);
  } else {
    SetAddress(result, tag == kAnyType ? 0 : address);
  }
}

void RolEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetInt(result, Rol(args[0].AsInt(), args[1].AsInt()));
}

void RorEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetInt(result, Ror(args[0].AsInt(), args[1].AsInt()));
}

void EncodeBinEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, EncodeBin(Bytes(args[0]), Text(args[1]), args[2].AsInt()));
}

void DecodeBinEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBytes(result, DecodeBin(Text(args[0]), Text(args[1]), args[2].AsInt()));
}

void Base64EncodeEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, Base64Encode(Bytes(args[0])));
}

void Base64DecodeEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBytes(result, Base64Decode(Text(args[0])));
}

// Both file names go through Path, so source and destination reach the API in the system's path
// form.
void EncodeFileEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBool(result, EncodeFile(Path(args[0]), Path(args[1]), Text(args[2]), args[3].AsInt()));
}

void DecodeFileEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBool(result, DecodeFile(Path(args[0]), Path(args[1]), Text(args[2]), args[3].AsInt()));
}

// The digest text often keys a cipher (the digest of a password): the copy made here does
// not outlive the call, also when making the result ends in the runtime's error.
void HashBinEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  // The destructor also runs while SetText unwinds, so the digest bytes are zero-filled on both
  // the normal path and the error path.
  struct WipedText {
    ~WipedText() { SecureFill(text.data(), 0, text.size()); }
    std::string text;
  } hex{HashBin(Bytes(args[0]), args[1].AsInt())};
  SetText(result, hex.text);
}

void HashFileEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, HashFile(Path(args[0]), args[1].AsInt()));
}

void ZipBinEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBytes(result, ZipBin(Bytes(args[0])));
}

void UnzipBinEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBytes(result, UnzipBin(Bytes(args[0])));
}

void RsaEnEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, RsaSign(Bytes(args[0]), Text(args[1]), Text(args[2])));
}

void RsaDeEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetBool(result, RsaVerify(Bytes(args[0]), Text(args[1]), Text(args[2]), Text(args[3])));
}

void Int2HexEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, Int2Hex(Text(args[0])));
}

void Hex2IntEntry(ArgRecord* result, std::int32_t, ArgRecord* args) {
  SetText(result, Hex2Int(Text(args[0])));
}

}  // namespace

// Entry i must sit at command number i, because InitialiseLibrary copies this table slot by slot
// into the record's entry table.
const runtime::CommandEntry kCommandEntries[kCommandCount] = {
    GetdataAdd,       Getadd,          RolEntry,        RorEntry,       EncodeBinEntry,
    DecodeBinEntry,   Base64EncodeEntry, Base64DecodeEntry, EncodeFileEntry, DecodeFileEntry,
    HashBinEntry,     HashFileEntry,   ZipBinEntry,     UnzipBinEntry,  RsaEnEntry,
    RsaDeEntry,       Int2HexEntry,    Hex2IntEntry,
};

}  // namespace quillan::cryptolib
