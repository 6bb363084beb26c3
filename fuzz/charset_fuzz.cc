// Terminal texts of any bytes: conversion to GBK succeeds or refuses, and GBK bytes of any
// kind decode with U+FFFD in place of bad bytes; what converts must convert back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = quillan::platform::GbkToUtf8(bytes);
  if (const auto gbk = quillan::platform::Utf8ToGbk(bytes)) {
    if (quillan::platform::GbkToUtf8(*gbk).utf8 != bytes) std::abort();
  }
  (void)decoded;
  return 0;
}
