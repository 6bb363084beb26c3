// The crypto library's commands as plain C++ functions: byte strings (std::string, any byte)
// and numbers in, byte strings, texts and booleans out. The runtime's command entries adapt
// these to argument records; quillan-cli and the tests call them directly.
//
// Every function follows its command's rules: bad or empty input gives an empty result or
// false. Nothing is thrown, not even when memory runs out: that too gives the empty result
// or false.
#ifndef QUILLAN_CRYPTOLIB_CRYPTO_API_H_
#define QUILLAN_CRYPTOLIB_CRYPTO_API_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::cryptolib {

// Algorithm numbers 1..20 (Blowfish .. GOST) select a cipher; digest types 21..30 a digest
// class, 31 CRC-32. The table of algorithms (algorithms/algorithm_table.h) holds them all.

// encodebin: encrypts data (8-bit CFB, or the RC4 keystream) under a key derived from the
// SHA-1 digest of password; returns the Base64 ciphertext, "" for empty data or a bad number.
std::string EncodeBin(std::string_view data, std::string_view password, int algorithm) noexcept;
// decodebin: the inverse; "" for an empty text or a bad number.
std::string DecodeBin(std::string_view text, std::string_view password, int algorithm) noexcept;

// encodefile / decodefile: CBC (RC4: its keystream, restarted per 8192-byte chunk) from
// source to destination in 8192-byte chunks; the result has the source's length. The
// destination is replaced only when the whole file has been processed. False for a missing
// source or a bad number (nothing created), for an empty source (the destination is then an
// empty file) and for any read, write or sync failure (the destination is left as it was, or
// when only the sync of its directory failed, replaced but perhaps not yet on disk). The
// file is written with mode 0600 and given its final mode (the replaced file's, else what a
// new file gets) only once complete.
bool EncodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept;
bool DecodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept;

// hashbin: lowercase hex digest of data (types 21..30), or the 8-digit CRC-32 (type 31);
// "" for empty data or another type.
std::string HashBin(std::string_view data, int type) noexcept;
// hashfile: the same for a file's content, streamed. Type 31 gives at least six hex digits,
// and "" when the CRC is 0 (an empty file, say). "" when the file cannot be read; *error
// (when given) then receives the errno of the failed open or read, else 0.
std::string HashFile(const std::string& path, int type, int* error = nullptr) noexcept;

// base64encode / base64decode (the lenient decoder; fewer than 4 characters give "").
std::string Base64Encode(std::string_view data) noexcept;
std::string Base64Decode(std::string_view text) noexcept;

// zipbin: the container CRC-32 (little-endian) of the zlib stream, then the zlib stream of
// data at the default level; "" for empty data.
std::string ZipBin(std::string_view data) noexcept;
// unzipbin: "" for a container below 5 bytes, a CRC mismatch or a damaged zlib stream.
std::string UnzipBin(std::string_view container) noexcept;

// rsaen: uppercase hex of MD5(data)^d mod n, in as few whole bytes as hold it; "" for empty
// data, a key or modulus text that is not hexadecimal, or a zero modulus.
std::string RsaSign(std::string_view data, std::string_view private_exponent_hex,
                    std::string_view modulus_hex) noexcept;
// rsade: true when signature^e mod n equals MD5(data) mod n.
bool RsaVerify(std::string_view data, std::string_view signature_hex,
               std::string_view public_exponent_hex, std::string_view modulus_hex) noexcept;

// int2hex: decimal digits to uppercase hex bytes ("255" -> "FF", "256" -> "0100", "0" -> "00");
// "" unless every character is a digit.
std::string Int2Hex(std::string_view decimal) noexcept;
// hex2int: hex digits (either case) to decimal without leading zeros; "" unless hexadecimal.
std::string Hex2Int(std::string_view hex) noexcept;

// rol / ror: 32-bit rotation by count mod 32.
std::int32_t Rol(std::int32_t value, std::int32_t count) noexcept;
std::int32_t Ror(std::int32_t value, std::int32_t count) noexcept;

// One class's known-answer test.
struct SelfTestResult {
  std::string name;
  bool passed = false;
};
// Runs KnownAnswerTest of every cipher and digest class, in algorithm-number order; an empty
// list when the tests could not be run at all (memory exhausted).
std::vector<SelfTestResult> SelfTest() noexcept;

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_CRYPTO_API_H_
