#include "cli/base64_stream_decoder.h"

#include <array>
#include <string_view>

#include "cryptolib/frame/base64.h"

namespace quillan::cli {

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kPad = 255;
constexpr std::uint8_t kIgnored = 254;

constexpr std::array<std::uint8_t, 256> MakeValues() {
  std::array<std::uint8_t, 256> values{};
  for (auto& v : values) v = kIgnored;
  for (int i = 0; i < 64; ++i) values[static_cast<std::uint8_t>(kAlphabet[i])] = i;
  values['='] = kPad;
  return values;
}

constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

char CharacterOf(std::uint8_t value) { return value == kPad ? '=' : kAlphabet[value]; }

}  // namespace

std::string Base64StreamDecoder::Decode(char* piece, std::size_t size) {
  for (int k = 0; k < 4; ++k) piece[k] = CharacterOf(carried_[k]);
  // The made-up group gives one byte, a second unless its third position is padding, and a
  // third unless its fourth is too.
  const std::size_t made_up_bytes = carried_[2] == kPad ? 1 : (carried_[3] == kPad ? 2 : 3);
  std::string bytes = quillan::Base64Decode(std::string_view(piece, kPrefix + size));
  bytes.erase(0, made_up_bytes);
  // Each position now holds the value of its last character in the alphabet (or "="), looked
  // for from the piece's end; a position with none keeps what it had.
  const char* text = piece + kPrefix;
  for (int k = 0; k < 4; ++k) {
    for (std::size_t at = size; at >= 4; at -= 4) {
      const std::uint8_t v = kValues[static_cast<std::uint8_t>(text[at - 4 + k])];
      if (v != kIgnored) {
        carried_[k] = v;
        break;
      }
    }
  }
  return bytes;
}

}  // namespace quillan::cli
