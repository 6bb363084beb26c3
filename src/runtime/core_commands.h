// The core library's commands used by the application, in command-number order. Each has
// the command-entry shape (result record, argument count, argument records): call them
// through the service table (slot 3) or directly. Texts and byte sets in results are new
// heap blocks owned by the caller (null for an empty one); arguments stay the caller's.
// An optional argument left out arrives with tag 0.
#ifndef QUILLAN_RUNTIME_CORE_COMMANDS_H_
#define QUILLAN_RUNTIME_CORE_COMMANDS_H_

#include <cstdint>
#include <optional>

#include "runtime/arg_record.h"
#include "runtime/library.h"

namespace quillan::runtime {

void TrimSpaces(ArgRecord* result, std::int32_t count, ArgRecord* args);        // 0 text
void GetItemData(ArgRecord* result, std::int32_t count, ArgRecord* args);       // 1 combo, index
void ClearClipboard(ArgRecord* result, std::int32_t count, ArgRecord* args);    // 2
void SetClipboardText(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 3 text
void InfoBox(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 4 msg [flags] [title]
void GetClipboardText(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 5
// Why the calling thread's last GetClipboardText gave no text although the desktop's
// clipboard held one: its first character (a code point) that GBK cannot hold.
std::optional<char32_t> ClipboardRefusal();
void ToBytes(ArgRecord* result, std::int32_t count, ArgRecord* args);           // 6 any
void BitXor(ArgRecord* result, std::int32_t count, ArgRecord* args);            // 7 ints
void Abs(ArgRecord* result, std::int32_t count, ArgRecord* args);               // 8 double
void TextLength(ArgRecord* result, std::int32_t count, ArgRecord* args);        // 9 text
void MidText(ArgRecord* result, std::int32_t count, ArgRecord* args);      // 10 text, start, len
void CharCode(ArgRecord* result, std::int32_t count, ArgRecord* args);     // 11 text [pos]
void ToByte(ArgRecord* result, std::int32_t count, ArgRecord* args);       // 12 basic value
void ToText(ArgRecord* result, std::int32_t count, ArgRecord* args);       // 13 any
void LeftText(ArgRecord* result, std::int32_t count, ArgRecord* args);     // 14 text, len
void BytesLength(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 15 bytes
void Remainder(ArgRecord* result, std::int32_t count, ArgRecord* args);    // 16 doubles
void MidBytes(ArgRecord* result, std::int32_t count, ArgRecord* args);     // 17 bytes, start, len
// 18 bytes, type code 1..10, [position]: a given position is a by-reference argument whose
// record holds the address of the caller's 32-bit integer variable; it is advanced past
// the value read, or set to -1 when that lies beyond the end.
void GetBytesData(ArgRecord* result, std::int32_t count, ArgRecord* args);
void BlankBytes(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 19 length
void FindBytes(ArgRecord* result, std::int32_t count, ArgRecord* args);   // 20 bytes, pat [st]
// 21 text [separator] [max count] -> array of texts (tag kTagText | kTagArrayFlag); free
// it with FreeArray(p, kTagText).
void SplitText(ArgRecord* result, std::int32_t count, ArgRecord* args);
void ToNumber(ArgRecord* result, std::int32_t count, ArgRecord* args);  // 22 basic value
void CharOf(ArgRecord* result, std::int32_t count, ArgRecord* args);    // 23 byte

inline constexpr int kCoreCommandCount = 24;
// The core library's command table, index = command number.
extern const CommandEntry kCoreCommands[kCoreCommandCount];

}  // namespace quillan::runtime

#endif  // QUILLAN_RUNTIME_CORE_COMMANDS_H_
