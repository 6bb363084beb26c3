// The table of algorithms: every cipher by its algorithm number and every digest by its digest
// type, with the names the crypto library and quillan-cli know it by, its sizes and the factory
// of its class. An algorithm is its class and one row here; the library's constants and list
// texts, its commands, the self-test and quillan-cli's names all read the rows.
#ifndef QUILLAN_ALGORITHMS_ALGORITHM_TABLE_H_
#define QUILLAN_ALGORITHMS_ALGORITHM_TABLE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "cryptolib/frame/cipher.h"
#include "cryptolib/frame/hash.h"

namespace quillan {

// A fresh, wiped object of one Cipher descendant.
using CipherFactory = std::unique_ptr<Cipher> (*)();

struct CipherDescriptor {
  int number;                  // the algorithm number
  std::string_view constant;   // the English name of the library's constant ("Rijndael_AES")
  std::string_view cli_name;   // quillan-cli's name ("rijndael")
  std::string_view cli_alias;  // a second name quillan-cli takes ("aes"), or empty
  std::uint32_t max_key_bits;  // the class's MaxKeySize
  std::uint32_t block_bits;    // the class's BlockSize; 0 for a stream cipher
  CipherFactory make;
  int list_spaces;             // spaces between the name and its value in the library's list
};

struct DigestDescriptor {
  int type;                    // the digest type
  std::string_view constant;   // the English name of the library's constant ("SHA1")
  std::string_view cli_name;   // quillan-cli's name ("sha1")
  std::int32_t digest_bits;    // the class's HashSize
  HashFactory make;            // null for CRC-32, which the library computes with zlib
  int list_spaces;             // spaces between the name and its value in the library's list
};

// The digest type that has no class.
inline constexpr int kCrc32DigestType = 31;

// Ciphers and digests each in number order. Together their numbers run 1, 2, 3, ... without a
// gap: each is the value of one library constant, and the constants are numbered by position.
std::span<const CipherDescriptor> CipherTable();
std::span<const DigestDescriptor> DigestTable();

// The row of a number; null when there is none.
const CipherDescriptor* FindCipher(int number);
const DigestDescriptor* FindDigest(int type);

// A fresh, wiped cipher object of an algorithm number; null for any other number.
std::unique_ptr<Cipher> MakeCipher(int number);
// A fresh digest object of a digest type; null for any other type, CRC-32 included.
std::unique_ptr<Hash> MakeDigest(int type);

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_ALGORITHM_TABLE_H_
