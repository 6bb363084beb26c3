#include "cryptolib/frame/base64.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cryptolib/frame/base64_paths.h"

namespace quillan {

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kPad = 255;
constexpr std::uint8_t kInvalid = 254;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i) {
    table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  table['='] = kPad;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// The two characters of every 12-bit value, so that the encoder writes a pair per lookup.
constexpr std::array<std::array<char, 2>, 4096> MakePairTable() {
  std::array<std::array<char, 2>, 4096> table{};
  for (int i = 0; i < 4096; ++i) table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return table;
}

constexpr std::array<std::array<char, 2>, 4096> kPairs = MakePairTable();

// For position k of a group: an alphabet character's six bits already shifted to where they
// land in the group's 24 bits, or kNotClean for "=" and for characters outside the alphabet.
// OR-ing the four entries of a group gives its three bytes, or a value at or above kNotClean
// when the group needs the decoder's full rules.
constexpr std::uint32_t kNotClean = 1u << 24;

constexpr std::array<std::uint32_t, 256> MakePlacedTable(int k) {
  std::array<std::uint32_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t v = kDecode[c];
    table[c] = v < 64 ? std::uint32_t{v} << (18 - 6 * k) : kNotClean;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kPlaced0 = MakePlacedTable(0);
constexpr std::array<std::uint32_t, 256> kPlaced1 = MakePlacedTable(1);
constexpr std::array<std::uint32_t, 256> kPlaced2 = MakePlacedTable(2);
constexpr std::array<std::uint32_t, 256> kPlaced3 = MakePlacedTable(3);

std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

void PutPair(char* out, std::uint32_t twelve_bits) {
  std::memcpy(out, kPairs[twelve_bits & 0xFFF].data(), 2);
}

// Encodes data[i, n) into out, which is where the characters of byte i begin.
void EncodeFrom(const std::uint8_t* data, std::size_t n, std::size_t i, char* o) {
  // Six bytes per step, read as one 64-bit word (two bytes beyond them must exist).
  for (; i + 8 <= n; i += 6, o += 8) {
    const std::uint64_t v = LoadBigEndian64(data + i);
    PutPair(o, static_cast<std::uint32_t>(v >> 52));
    PutPair(o + 2, static_cast<std::uint32_t>(v >> 40));
    PutPair(o + 4, static_cast<std::uint32_t>(v >> 28));
    PutPair(o + 6, static_cast<std::uint32_t>(v >> 16));
  }
  for (; i + 3 <= n; i += 3, o += 4) {
    const std::uint32_t v =
        (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    PutPair(o, v >> 12);
    PutPair(o + 2, v);
  }
  if (n - i == 1) {
    o[0] = kAlphabet[data[i] >> 2];
    o[1] = kAlphabet[(data[i] & 3) << 4];
  } else if (n - i == 2) {
    o[0] = kAlphabet[data[i] >> 2];
    o[1] = kAlphabet[((data[i] & 3) << 4) | (data[i + 1] >> 4)];
    o[2] = kAlphabet[(data[i + 1] & 15) << 2];
  }
}

std::string Encode(const std::uint8_t* data, std::size_t n, bool vector_path) {
  std::string out((n + 2) / 3 * 4, '=');
  const std::size_t done = vector_path ? base64_detail::EncodeBlocksAvx2(data, n, out.data()) : 0;
  EncodeFrom(data, n, done, out.data() + done / 3 * 4);
  return out;
}

std::string Decode(std::string_view text, bool vector_path) {
  const std::size_t groups = text.size() / 4;
  std::string out(groups * 3, '\0');
  const auto* const in = reinterpret_cast<const std::uint8_t*>(text.data());
  auto* const begin = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint8_t* o = begin;
  std::uint8_t* const end = o + out.size();
  // An invalid character keeps the value of its position in the previous group. x holds
  // those values whenever the previous group went through the full rules; after a clean
  // group it is stale and is read again from that group's characters when needed.
  std::uint8_t x[4] = {0, 0, 0, 0};
  bool x_current = true;
  std::size_t g = 0;
  while (g < groups) {
    std::size_t stop = groups;
    if (vector_path) {
      const std::size_t chars =
          base64_detail::DecodeCleanBlocksAvx2(text.data() + 4 * g, 4 * (groups - g), o);
      if (chars != 0) {
        g += chars / 4;
        o += chars / 4 * 3;
        x_current = false;
      }
      // The block that stopped the vector path, then the vector path again.
      stop = std::min(groups, g + 8);
    }
    for (; g < stop; ++g) {
      const std::uint8_t* group = in + 4 * g;
      const std::uint32_t placed = kPlaced0[group[0]] | kPlaced1[group[1]] |
                                   kPlaced2[group[2]] | kPlaced3[group[3]];
      if (placed < kNotClean) {
        if (end - o >= 4) {
          const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(placed >> 16),
                                         static_cast<std::uint8_t>(placed >> 8),
                                         static_cast<std::uint8_t>(placed), 0};
          std::memcpy(o, bytes, 4);
        } else {
          o[0] = static_cast<std::uint8_t>(placed >> 16);
          o[1] = static_cast<std::uint8_t>(placed >> 8);
          o[2] = static_cast<std::uint8_t>(placed);
        }
        o += 3;
        x_current = false;
        continue;
      }
      if (!x_current) {
        for (int k = 0; k < 4; ++k) x[k] = kDecode[group[k - 4]];
        x_current = true;
      }
      for (int k = 0; k < 4; ++k) {
        const std::uint8_t v = kDecode[group[k]];
        if (v != kInvalid) x[k] = v;
      }
      *o++ = static_cast<std::uint8_t>((x[0] << 2) | (x[1] >> 4));
      if (x[2] == kPad) continue;
      *o++ = static_cast<std::uint8_t>((x[1] << 4) | (x[2] >> 2));
      if (x[3] == kPad) continue;
      *o++ = static_cast<std::uint8_t>((x[2] << 6) | x[3]);
    }
  }
  out.resize(static_cast<std::size_t>(o - begin));
  return out;
}

}  // namespace

namespace base64_detail {

std::string EncodePortable(const std::uint8_t* data, std::size_t n) {
  return Encode(data, n, false);
}

std::string DecodePortable(std::string_view text) { return Decode(text, false); }

}  // namespace base64_detail

std::string Base64Encode(const std::uint8_t* data, std::size_t n) {
  return Encode(data, n, base64_detail::CpuHasAvx2());
}

std::string Base64Decode(std::string_view text) {
  return Decode(text, base64_detail::CpuHasAvx2());
}

}  // namespace quillan
