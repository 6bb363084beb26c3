/*
 * Maps command-line text to algorithm and digest numbers, and lists their names. A text that is a
 * whole decimal number must be an existing table entry. Any other text is lowercased and compared
 * with the table's names, so the parsers and the name lists follow the same table.
 */
#include "cli/names.h"

#include <cctype>
#include <charconv>
#include <string>

#include "algorithms/algorithm_table.h"

namespace quillan::cli {

namespace {

// A whole decimal number, or nothing.
std::optional<int> Number(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars takes no '+' sign or spaces and fails on overflow. With the end check, "12x" gives
  // nothing rather than 12.
  if (error == std::errc() && end == text.data() + text.size()) return number;
  return std::nullopt;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<int> ParseAlgorithm(std::string_view text) {
  if (const std::optional<int> number = Number(text)) {
    if (FindCipher(*number) != nullptr) return number;
    // A number with no entry is refused outright and never tried as a name.
    return std::nullopt;
  }
  const std::string name = Lower(text);
  for (const CipherDescriptor& c : CipherTable()) {
    // The alias counts only when it is set, so an empty text cannot match a cipher that has none.
    if (c.cli_name == name || (!c.cli_alias.empty() && c.cli_alias == name)) return c.number;
  }
  return std::nullopt;
}

std::optional<int> ParseDigestType(std::string_view text) {
  if (const std::optional<int> number = Number(text)) {
    if (FindDigest(*number) != nullptr) return number;
    return std::nullopt;
  }
  const std::string name = Lower(text);
  for (const DigestDescriptor& d : DigestTable()) {
    if (d.cli_name == name) return d.type;
  }
  return std::nullopt;
}

std::string AlgorithmNames() {
  std::string names;
  for (const CipherDescriptor& c : CipherTable()) {
    if (!names.empty()) names += ' ';
    names += c.cli_name;
    if (!c.cli_alias.empty()) names.append(" (").append(c.cli_alias).append(")");
  }
  return names;
}

std::string DigestNames() {
  std::string names;
  for (const DigestDescriptor& d : DigestTable()) {
    if (!names.empty()) names += ' ';
    names += d.cli_name;
  }
  return names;
}

}  // namespace quillan::cli
