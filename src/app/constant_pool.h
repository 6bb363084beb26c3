// The program's constant pool: every literal text and byte set the compiled routines use,
// in one static block that the runtime registers as a static range (read directly, never
// freed or resized). Texts are GBK bytes.
#ifndef QUILLAN_APP_CONSTANT_POOL_H_
#define QUILLAN_APP_CONSTANT_POOL_H_

#include <cstdint>

namespace quillan::app {

struct ConstantPool {
  // The constant empty values passed where a variable holds null.
  char empty_text[1];
  alignas(4) std::uint32_t empty_bytes[2];  // dimension count 1, length 0
  // The 62 characters of the pair encoding, in this order; its length is the base.
  char pair_alphabet[63];
  char code_separator[3];   // ", " between the numbers of a code list
  char comma[2];            // what a code list is split at
  char copied_message[25];  // shown after a copy
  char notice_title[9];
  char password_missing[13];  // shown for encryption or decryption without a password
  // Shown for a paste of a text that GBK cannot hold, around the character's code point.
  char unusable_character[35];
  char nothing_pasted[13];
};

extern const ConstantPool kConstants;

inline const char* EmptyText() { return kConstants.empty_text; }
inline const void* EmptyBytes() { return kConstants.empty_bytes; }

}  // namespace quillan::app

#endif  // QUILLAN_APP_CONSTANT_POOL_H_
