// The crypto library as a support library: its own library record (categories, command
// descriptions with argument descriptions, the command entry table, the 31 constants), its
// one-time initialisation and finalisation, and its notify function.
#ifndef QUILLAN_CRYPTOLIB_CRYPTO_LIBRARY_H_
#define QUILLAN_CRYPTOLIB_CRYPTO_LIBRARY_H_

#include <cstdint>

#include "cryptolib/library_texts.h"
#include "runtime/library.h"

namespace quillan::cryptolib {

// Record word 26 points to kCommandCount of these (36 bytes each where addresses are 32-bit).
struct ArgumentDescription {
  const char* name = nullptr;
  const char* explanation = nullptr;
  std::uint16_t reserved8 = 0;
  std::uint16_t reserved10 = 0;
  runtime::TypeTag tag = 0;
  std::int32_t default_value = 0;
  std::uint32_t flags = 0;
};

struct CommandDescription {
  const char* name = nullptr;
  const char* english_name = nullptr;
  const char* description = nullptr;
  std::uint16_t category = 0;
  std::uint16_t state_flags = 0;
  runtime::TypeTag result = 0;
  std::uint16_t reserved20 = 0;
  std::uint16_t marker = 3;
  std::uint16_t reserved24 = 0;
  std::uint16_t reserved26 = 0;
  std::int32_t argument_count = 0;
  const ArgumentDescription* arguments = nullptr;
};

// Record word 34 points to one of these per algorithm number and digest type; every
// constant is a number.
struct ConstantEntry {
  const char* name = nullptr;
  const char* english_name = nullptr;
  const char* explanation = nullptr;
  std::uint16_t marker = 1;
  std::uint16_t kind = 1;  // 1: a number
  const char* text = nullptr;
  double value = 0;
};

// Builds the list texts, argument descriptions, command descriptions, entry table,
// constants and the record. Runs once per initialisation; a second call does nothing.
void InitialiseLibrary();
// Releases the argument-description arrays and the list texts (the record's commands then
// carry no argument descriptions); the descriptions stay readable.
void FinaliseLibrary();
bool LibraryInitialised();

// The library's own record; its fields are filled by InitialiseLibrary.
const runtime::LibraryRecord& GetLibraryRecord();

// Code 1 keeps argument 1 as the runtime callback and answers 0; every other code -1.
std::int32_t LibraryNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t arg2);
// The callback kept from code 1; null before it.
runtime::RuntimeCallback KeptCallback();

// The two list texts (empty when not initialised).
const char* AlgorithmListText();
const char* DigestListText();

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_CRYPTO_LIBRARY_H_
