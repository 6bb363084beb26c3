// quillan-cli's commands, options and documentation as data. The parser, --help, the manual
// page and the bash completion are all made from this one table, so that what the program
// takes, what it says it takes and what the shell offers cannot drift apart.
#ifndef QUILLAN_CLI_COMMAND_TABLE_H_
#define QUILLAN_CLI_COMMAND_TABLE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::cli {

enum class Opt {
  kAlgorithm, kType, kStrong, kDecode, kCharset, kNewlines, kPasswordFile, kKey, kKeyFile,
  kPrivateExponent, kPublicExponent, kModulus, kSignature,
};

// What an option's value or a command's operands are: the completion offers the names of the
// first four kinds and file names for kFile; kText is anything.
enum class ValueKind { kNone, kAlgorithm, kDigestType, kCharset, kNewlines, kFile, kText };

struct OptionSpec {
  Opt opt;
  std::string_view short_name;  // without "-", empty when none
  std::string_view long_name;   // without "--", empty when none
  std::string_view value_name;  // "ALG"; empty for a flag
  ValueKind value;
  // One paragraph. For an algorithm or digest type the names follow it (ValueHelp).
  std::string_view help;
};

struct CommandSpec {
  std::string_view name;
  std::vector<Opt> options;
  std::size_t min_operands;
  std::size_t max_operands;
  ValueKind operands;
  std::string_view synopsis;  // what follows "quillan-cli "
  std::string_view summary;   // one sentence, the command's line in the list of commands
  std::string_view details;   // more paragraphs ("\n\n" between them), or empty
};

// An entry of a two-column list: an exit code, an environment variable.
struct Term {
  std::string_view term;
  std::string_view text;
};

struct Example {
  std::string_view what;     // what it does, one sentence ending in ':'
  std::string_view command;  // the shell line
};

// The first line of the manual page: what the program is, in a few words.
inline constexpr std::string_view kProgramPurpose =
    "encrypt and decrypt texts with a password, as the Quillan tool does";
// The program's own synopsis lines, after "quillan-cli ".
inline constexpr std::string_view kProgramSynopsis[] = {
    "COMMAND [OPTIONS] [OPERANDS]",
    "help [COMMAND] | --help | --version",
};
inline constexpr std::string_view kCommandHelpHint =
    "'quillan-cli COMMAND --help' (or 'quillan-cli help COMMAND') describes one command and "
    "its options.";

// The commands in the order --help lists them.
std::span<const CommandSpec> Commands();
const CommandSpec* FindCommand(std::string_view name);
bool Takes(const CommandSpec& command, Opt opt);

// Every option. -d is base64's decode flag and sign's private exponent: the command decides
// which.
std::span<const OptionSpec> OptionTable();
const OptionSpec& OptionOf(Opt opt);

// The option's help with the names it takes where they come from the table of algorithms.
std::string ValueHelp(const OptionSpec& option);
// The words that a value of this kind can be, as the completion offers them (lower case,
// aliases included); empty for kinds that are not a list of names.
std::vector<std::string> ValueWords(ValueKind kind);

// The program's own texts around its commands, in paragraphs ("\n\n" between them): what it
// does, and how texts' line breaks cross between the tool and a terminal or file.
std::string_view Description();
std::string_view LineBreaks();
std::span<const Term> Environment();
std::span<const Term> ExitCodes();
std::string_view ExitCodesNote();  // what follows the list of exit codes
std::span<const Example> Examples();

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_COMMAND_TABLE_H_
