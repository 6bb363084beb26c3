// Names and numbers of the algorithms (1..20) and digest types (21..31) on the command line.
#ifndef QUILLAN_CLI_NAMES_H_
#define QUILLAN_CLI_NAMES_H_

#include <optional>
#include <string_view>

namespace quillan::cli {

// "1".."20" or a name such as "blowfish", "3des" or "aes" (case-insensitive).
std::optional<int> ParseAlgorithm(std::string_view text);
// "21".."31" or a name such as "sha1" or "crc32" (case-insensitive).
std::optional<int> ParseDigestType(std::string_view text);

// The lists shown by --help.
inline constexpr std::string_view kAlgorithmNames =
    "blowfish cast128 cast256 des 3des ice thinice ice2 idea mars misty1 rc2 rc4 rc5 rc6 "
    "rijndael (aes) serpent tea twofish gost";
inline constexpr std::string_view kDigestNames =
    "haval md4 md5 ripemd128 ripemd160 sha1 sha256 sha384 sha512 tiger crc32";

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_NAMES_H_
