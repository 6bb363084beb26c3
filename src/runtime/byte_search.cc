/*
 * Finds byte patterns with the Knuth-Morris-Pratt method. Failure builds the pattern's border
 * table once, and Scan walks the data a single time, falling back through that table on a mismatch
 * instead of restarting, so each data byte is compared a bounded number of times. FindPattern
 * stops at the first match, while MatchStarts keeps going and marks every start, overlapping ones
 * included.
 */
#include "runtime/byte_search.h"

namespace quillan::runtime {

namespace {

// failure[i]: length of the longest proper border of pattern[0..i].
std::vector<std::size_t> Failure(std::span<const std::uint8_t> pattern) {
  std::vector<std::size_t> failure(pattern.size(), 0);
  std::size_t k = 0;
  for (std::size_t i = 1; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = failure[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    failure[i] = k;
  }
  return failure;
}

// Calls on_match(start) for every occurrence at or after `from`; stops when it returns false.
template <typename OnMatch>
void Scan(std::span<const std::uint8_t> data, std::span<const std::uint8_t> pattern,
          std::size_t from, OnMatch on_match) {
  // An empty pattern or a start at or past the end makes no call at all, so FindPattern returns
  // kNotFound and MatchStarts leaves every entry false.
  if (pattern.empty() || from >= data.size()) return;
  std::vector<std::size_t> failure = Failure(pattern);
  std::size_t k = 0;
  for (std::size_t i = from; i < data.size(); ++i) {
    while (k > 0 && data[i] != pattern[k]) k = failure[k - 1];
    if (data[i] == pattern[k]) ++k;
    if (k == pattern.size()) {
      if (!on_match(i + 1 - k)) return;
      // Falling back to the border after a match finds overlapping occurrences: in aaaa the
      // pattern aa is reported at 0, 1 and 2.
      k = failure[k - 1];
    }
  }
}

}  // namespace

std::size_t FindPattern(std::span<const std::uint8_t> data, std::span<const std::uint8_t> pattern,
                        std::size_t from) {
  std::size_t found = kNotFound;
  Scan(data, pattern, from, [&](std::size_t start) {
    found = start;
    return false;
  });
  return found;
}

std::vector<bool> MatchStarts(std::span<const std::uint8_t> data,
                              std::span<const std::uint8_t> pattern) {
  std::vector<bool> starts(data.size(), false);
  Scan(data, pattern, 0, [&](std::size_t start) {
    starts[start] = true;
    return true;
  });
  return starts;
}

}  // namespace quillan::runtime
