/*
 * Builds the argument records and runs the crypto library's three commands: each one looks up its
 * command entry by index in the crypto library's program record and calls it through
 * runtime::CallLibrary, with kCryptoLibraryIndex naming that library in the program's list. Null
 * text and byte-set pointers become the constant pool's empty values before they are passed.
 */
#include "app/commands.h"

#include "app/constant_pool.h"
#include "app/program.h"
#include "cryptolib/program_library_record.h"

namespace quillan::app {

namespace {

// The program calls the crypto library only through its own record for it.
runtime::CommandEntry CryptoCommand(int index) {
  return cryptolib::CryptoProgramLibraryRecord().commands[index];
}

}  // namespace

ArgRecord TextArg(const char* text) { return ArgRecord::Text(text ? text : EmptyText()); }

ArgRecord BytesArg(const void* bytes) { return ArgRecord::Bytes(bytes ? bytes : EmptyBytes()); }

// The const_cast lets routines hand back read-only views of values; the free service takes a
// mutable pointer.
void FreeValue(const void* value) { runtime::Services().free(const_cast<void*>(value)); }

ArgRecord Hashbin(const void* data, std::int32_t type) {
  return runtime::CallLibrary(kCryptoLibraryIndex, CryptoCommand(cryptolib::kProgramHashBin),
                              {BytesArg(data), ArgRecord::Int(type)});
}

ArgRecord Encodebin(const void* data, const char* key, std::int32_t algorithm) {
  return runtime::CallLibrary(kCryptoLibraryIndex, CryptoCommand(cryptolib::kProgramEncodeBin),
                              {BytesArg(data), TextArg(key), ArgRecord::Int(algorithm)});
}

ArgRecord Decodebin(const char* text, const char* key, std::int32_t algorithm) {
  // Decoding takes the ciphertext as text rather than as a byte set, unlike Encodebin's data
  // argument.
  return runtime::CallLibrary(kCryptoLibraryIndex, CryptoCommand(cryptolib::kProgramDecodeBin),
                              {TextArg(text), TextArg(key), ArgRecord::Int(algorithm)});
}

}  // namespace quillan::app
