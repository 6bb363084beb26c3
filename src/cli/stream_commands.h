// The commands whose formats let them work through standard input piece by piece, in memory
// that does not grow with the input: Base64 output of (encrypted) bytes, digests, and the
// decoding of Base64 text. Each gives exactly the bytes of its whole-input library command.
#ifndef QUILLAN_CLI_STREAM_COMMANDS_H_
#define QUILLAN_CLI_STREAM_COMMANDS_H_

#include <cstddef>
#include <string>

#include "cli/io.h"
#include "cli/replayable_input.h"
#include "cli/piece_cipher.h"

namespace quillan::cli {

enum class StreamResult { kDone, kReadFailed, kWriteFailed };

// Input bytes read per piece when encoding: a multiple of 3, so that the Base64 of the pieces
// joins up to the Base64 of the whole.
inline constexpr std::size_t kEncodePiece = 3 << 18;
// Input characters read per piece when decoding: a multiple of 4, for the same reason.
inline constexpr std::size_t kDecodePiece = 4 << 18;

// Standard input as Base64 and one line break: encodebin's text when cipher (keyed, at the
// start of a message) is given, else base64encode's.
StreamResult EncodeStream(Io& io, PieceCipher* cipher);

// hashbin of standard input (digest types and CRC-32): its hex text in hex, "" for an empty
// input.
StreamResult HashStream(Io& io, int type, std::string& hex);

// Decodes the Base64 text of input (its second reading) and writes the bytes: decodebin's
// result when cipher (keyed) is given, else base64decode's. The text must be what the
// command would decode, that is already converted (or unchanged by conversion).
StreamResult DecodeStream(ReplayableInput& input, Io& io, PieceCipher* cipher);

// Reads into buffer until it is full or the input ends; got receives the bytes read.
bool ReadFull(Io& io, char* buffer, std::size_t capacity, std::size_t& got);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_STREAM_COMMANDS_H_
