// The command line of quillan-cli: which command, with which options and operands.
#ifndef QUILLAN_CLI_OPTIONS_H_
#define QUILLAN_CLI_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace quillan::cli {

enum class Charset { kCp936, kRaw };

struct Options {
  std::string command;  // empty: no command given
  bool help = false;
  bool version = false;
  std::optional<int> algorithm;    // -a
  std::optional<int> digest_type;  // -t
  bool strong = false;             // --strong
  bool decode = false;             // base64 -d
  Charset charset = Charset::kCp936;
  bool keep_newlines = false;      // --newlines keep
  std::optional<std::string> password_file;
  std::optional<std::string> key;       // -k
  std::optional<std::string> key_file;  // --key-file
  std::optional<std::string> private_exponent;  // sign -d
  std::optional<std::string> public_exponent;   // verify -e
  std::optional<std::string> modulus;           // -n
  std::optional<std::string> signature;         // verify -S
  std::vector<std::string> operands;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // non-empty: a usage error, to be reported with exit code 2
};

// Parses argv[1..]. Reports unknown commands and options, options that the command does not
// take, missing option values, wrong operand counts, and unknown algorithms or types.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_OPTIONS_H_
