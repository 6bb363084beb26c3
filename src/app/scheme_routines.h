// The tool's encryption scheme as the compiled program runs it: two text layers of its own
// (the code list and the pair encoding) around the crypto library's Base64 ciphertext, and
// the rule that picks the digest that keys the cipher. Every routine takes runtime values
// (texts: zero-terminated GBK or null; byte sets: runtime blocks or null), returns a new
// value owned by the caller, and frees every intermediate value it makes. They run inside
// an initialised runtime.
#ifndef QUILLAN_APP_SCHEME_ROUTINES_H_
#define QUILLAN_APP_SCHEME_ROUTINES_H_

#include <cstdint>

namespace quillan::app {

// The digest type (21..31) that keys algorithm 1..20; 20 for -1 (nothing selected).
std::int32_t DigestTypeFor(std::int32_t algorithm);

// Each byte XOR 0x81 in decimal, the numbers separated by ", ".
char* CodeListEncode(const char* text);
// Replaces *bytes (freeing what it held) by one byte per comma-separated part; an empty text
// leaves it unchanged.
void CodeListParse(const char* text, void** bytes);
// Each byte XOR 0x81 as a character; a byte that becomes 0 adds nothing.
char* CodeListDecode(const void* bytes);
// Each data byte XOR the password bytes in turn, written as two characters of the pair
// alphabet. An empty password gives the empty text.
char* PairEncode(const void* data, const void* password);
// The inverse, up to the first zero byte; the empty text for an odd length or an empty
// password.
char* PairDecode(const void* pairs, const void* password);

char* EncryptNormal(const char* input, const char* password, std::int32_t algorithm);
char* EncryptStrengthened(const char* input, const char* password, std::int32_t algorithm);
char* DecryptNormal(const char* input, const char* password, std::int32_t algorithm);
char* DecryptStrengthened(const char* input, const char* password, std::int32_t algorithm);

}  // namespace quillan::app

#endif  // QUILLAN_APP_SCHEME_ROUTINES_H_
