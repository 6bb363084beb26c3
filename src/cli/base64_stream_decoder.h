// The lenient Base64 decoder applied to a text that arrives in pieces, with the same result
// as decoding the whole text at once. That decoder carries state from group to group (a
// character outside the alphabet keeps the value its position had in the group before), so
// each piece is decoded behind one made-up group that restores that state, and the made-up
// group's bytes are dropped.
#ifndef QUILLAN_CLI_BASE64_STREAM_DECODER_H_
#define QUILLAN_CLI_BASE64_STREAM_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillan::cli {

class Base64StreamDecoder {
 public:
  // The room a piece needs in front of it for the made-up group.
  static constexpr std::size_t kPrefix = 4;

  // Decodes the piece at piece[kPrefix, kPrefix + size), size a multiple of 4; the kPrefix
  // bytes before it are overwritten. Pieces must come in order.
  std::string Decode(char* piece, std::size_t size);

 private:
  // What each position of a group holds after the groups so far: a sextet, or 255 for "=".
  std::uint8_t carried_[4] = {0, 0, 0, 0};
};

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_BASE64_STREAM_DECODER_H_
