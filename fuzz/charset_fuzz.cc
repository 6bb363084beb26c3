// Terminal texts of any bytes: conversion to GBK succeeds or refuses, and GBK bytes of any
// kind decode with U+FFFD in place of bad bytes; what converts must convert back unchanged,
// and the conversion into a caller's buffer (the one passwords take) must agree with it and
// stay within the room it was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = quillan::platform::GbkToUtf8(bytes);
  const auto gbk = quillan::platform::Utf8ToGbk(bytes);
  if (gbk && quillan::platform::GbkToUtf8(*gbk).utf8 != bytes) std::abort();
  // One guard byte past the room the conversion may use.
  std::string room(size + 1, '\x5A');
  const auto length = quillan::platform::Utf8ToGbkInto(bytes, std::span<char>(room.data(), size));
  if (length.has_value() != gbk.has_value() || room[size] != '\x5A') std::abort();
  if (length && room.substr(0, *length) != *gbk) std::abort();
  (void)decoded;
  return 0;
}
