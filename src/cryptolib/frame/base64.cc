#include "cryptolib/frame/base64.h"

#include <array>

namespace quillan {

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kPad = 255;
constexpr std::uint8_t kInvalid = 254;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  table['='] = kPad;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(const std::uint8_t* data, std::size_t n) {
  std::string out((n + 2) / 3 * 4, '=');
  std::size_t o = 0;
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out[o++] = kAlphabet[v >> 18];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = kAlphabet[v & 63];
  }
  if (n - i == 1) {
    out[o++] = kAlphabet[data[i] >> 2];
    out[o++] = kAlphabet[(data[i] & 3) << 4];
  } else if (n - i == 2) {
    out[o++] = kAlphabet[data[i] >> 2];
    out[o++] = kAlphabet[((data[i] & 3) << 4) | (data[i + 1] >> 4)];
    out[o++] = kAlphabet[(data[i + 1] & 15) << 2];
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  const std::size_t groups = text.size() / 4;
  std::string out(groups * 3, '\0');
  std::size_t o = 0;
  // An invalid character keeps the value of its position in the previous group.
  std::uint8_t x[4] = {0, 0, 0, 0};
  for (std::size_t g = 0; g < groups; ++g) {
    for (int k = 0; k < 4; ++k) {
      const std::uint8_t v = kDecode[static_cast<std::uint8_t>(text[g * 4 + k])];
      if (v != kInvalid) x[k] = v;
    }
    out[o++] = static_cast<char>((x[0] << 2) | (x[1] >> 4));
    if (x[2] == kPad) continue;
    out[o++] = static_cast<char>((x[1] << 4) | (x[2] >> 2));
    if (x[3] == kPad) continue;
    out[o++] = static_cast<char>((x[2] << 6) | x[3]);
  }
  out.resize(o);
  return out;
}

}  // namespace quillan
