// Linear-time search for a byte pattern (Knuth-Morris-Pratt), used by the text and byte-set
// commands so that no input makes them quadratic.
#ifndef QUILLAN_RUNTIME_BYTE_SEARCH_H_
#define QUILLAN_RUNTIME_BYTE_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillan::runtime {

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// First index >= from where `pattern` (non-empty) starts in `data`, or kNotFound.
std::size_t FindPattern(std::span<const std::uint8_t> data, std::span<const std::uint8_t> pattern,
                        std::size_t from);
// For every index of `data`, whether `pattern` (non-empty) starts there.
std::vector<bool> MatchStarts(std::span<const std::uint8_t> data,
                              std::span<const std::uint8_t> pattern);

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_BYTE_SEARCH_H_
