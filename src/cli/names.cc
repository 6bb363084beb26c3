#include "cli/names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace quillan::cli {

namespace {

struct Name {
  std::string_view name;
  int number;
};

constexpr std::array<Name, 21> kAlgorithms = {{
    {"blowfish", 1}, {"cast128", 2}, {"cast256", 3}, {"des", 4}, {"3des", 5},
    {"ice", 6}, {"thinice", 7}, {"ice2", 8}, {"idea", 9}, {"mars", 10},
    {"misty1", 11}, {"rc2", 12}, {"rc4", 13}, {"rc5", 14}, {"rc6", 15},
    {"rijndael", 16}, {"aes", 16}, {"serpent", 17}, {"tea", 18}, {"twofish", 19},
    {"gost", 20},
}};

constexpr std::array<Name, 11> kDigests = {{
    {"haval", 21}, {"md4", 22}, {"md5", 23}, {"ripemd128", 24}, {"ripemd160", 25},
    {"sha1", 26}, {"sha256", 27}, {"sha384", 28}, {"sha512", 29}, {"tiger", 30},
    {"crc32", 31},
}};

template <std::size_t N>
std::optional<int> Parse(std::string_view text, const std::array<Name, N>& names, int low,
                         int high) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size()) {
    if (number >= low && number <= high) return number;
    return std::nullopt;
  }
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Name& n : names) {
    if (n.name == lower) return n.number;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseAlgorithm(std::string_view text) {
  return Parse(text, kAlgorithms, 1, 20);
}

std::optional<int> ParseDigestType(std::string_view text) {
  return Parse(text, kDigests, 21, 31);
}

}  // namespace quillan::cli
