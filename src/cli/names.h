// Names and numbers of the algorithms (1..20) and digest types (21..31) on the command line,
// as the table of algorithms gives them.
#ifndef QUILLAN_CLI_NAMES_H_
#define QUILLAN_CLI_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillan::cli {

// "1".."20" or a name such as "blowfish", "3des" or "aes" (case-insensitive).
std::optional<int> ParseAlgorithm(std::string_view text);
// "21".."31" or a name such as "sha1" or "crc32" (case-insensitive).
std::optional<int> ParseDigestType(std::string_view text);

// The lists shown by --help: "blowfish cast128 ... rijndael (aes) ... gost" and
// "haval md4 ... crc32".
std::string AlgorithmNames();
std::string DigestNames();

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_NAMES_H_
