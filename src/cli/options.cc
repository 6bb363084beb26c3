/*
 * Parses the arguments after the program name into Options in one left-to-right pass: program
 * options, the command, then its options and operands. The first error stops the pass and is
 * returned with what was parsed so far. Options are looked up only among those the command takes,
 * and Apply stores each value. At the end, the operand count and Missing check what is still
 * required.
 */
#include "cli/options.h"

#include <string_view>

#include "cli/command_table.h"
#include "cli/names.h"

namespace quillan::cli {

namespace {

// Returns an empty string on success, or else a message. A repeated option overwrites the earlier
// value.
std::string Apply(Opt opt, const std::string& value, Options& o) {
  switch (opt) {
    case Opt::kAlgorithm:
      o.algorithm = ParseAlgorithm(value);
      if (!o.algorithm) return "unknown algorithm '" + value + "'";
      break;
    case Opt::kType:
      o.digest_type = ParseDigestType(value);
      if (!o.digest_type) return "unknown digest type '" + value + "'";
      break;
    case Opt::kStrong: o.strong = true; break;
    case Opt::kDecode: o.decode = true; break;
    case Opt::kCharset:
      if (value == "cp936") {
        o.charset = Charset::kCp936;
      } else if (value == "raw") {
        o.charset = Charset::kRaw;
      } else {
        return "unknown charset '" + value + "' (cp936 or raw)";
      }
      break;
    case Opt::kNewlines:
      if (value == "crlf") {
        o.keep_newlines = false;
      } else if (value == "keep") {
        o.keep_newlines = true;
      } else {
        return "unknown line break rule '" + value + "' (crlf or keep)";
      }
      break;
    case Opt::kPasswordFile: o.password_file = value; break;
    case Opt::kKey: o.key = value; break;
    case Opt::kKeyFile: o.key_file = value; break;
    case Opt::kPrivateExponent: o.private_exponent = value; break;
    case Opt::kPublicExponent: o.public_exponent = value; break;
    case Opt::kModulus: o.modulus = value; break;
    case Opt::kSignature: o.signature = value; break;
  }
  return "";
}

std::string Missing(const CommandSpec& spec, const Options& o) {
  const auto takes = [&](Opt opt) { return Takes(spec, opt); };
  // The checks run in this order, and only the first one that fails is reported.
  if (takes(Opt::kAlgorithm) && !o.algorithm) return "missing -a ALG";
  if (takes(Opt::kType) && !o.digest_type) return "missing -t TYPE";
  if (takes(Opt::kKey) && !o.key && !o.key_file) return "missing -k KEY or --key-file FILE";
  // This is checked whatever the command, but the parser only ever sets an option that the command
  // takes.
  if (o.key && o.key_file) return "give either -k or --key-file, not both";
  if (takes(Opt::kPrivateExponent) && !o.private_exponent) return "missing -d DHEX";
  if (takes(Opt::kPublicExponent) && !o.public_exponent) return "missing -e EHEX";
  if (takes(Opt::kModulus) && !o.modulus) return "missing -n NHEX";
  if (takes(Opt::kSignature) && !o.signature) return "missing -S SIGHEX";
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& o = result.options;
  std::size_t i = 0;
  // Program options before the command.
  for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      o.help = true;
    } else if (args[i] == "--version") {
      o.version = true;
    } else {
      result.error = "unknown option '" + args[i] + "'";
      return result;
    }
  }
  // Help or version ends the parse: the arguments after them are not looked at, not even an
  // unknown command.
  if (o.help || o.version) return result;
  if (i == args.size()) {
    result.error = "no command given";
    return result;
  }
  if (args[i] == "help") {
    o.help = true;
    // "help" followed by a name asks for that command's help; any further arguments are ignored.
    if (i + 1 < args.size()) o.command = args[i + 1];
    if (!o.command.empty() && !FindCommand(o.command)) {
      result.error = "unknown command '" + o.command + "'";
    }
    return result;
  }
  const CommandSpec* spec = FindCommand(args[i]);
  if (!spec) {
    result.error = "unknown command '" + args[i] + "'";
    return result;
  }
  o.command = args[i++];
  bool only_operands = false;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" alone, anything not starting with '-', and everything after "--" are operands.
    if (only_operands || arg.size() < 2 || arg[0] != '-') {
      o.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_operands = true;
      continue;
    }
    // This returns at once with o.command set, so the help shown is the command's and no later
    // errors are checked.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return result;
    }
    const bool is_long = arg.rfind("--", 0) == 0;
    std::string name;
    std::optional<std::string> inline_value;
    if (is_long) {
      const auto eq = arg.find('=');
      // For "--name=v=w", name is "name" and the value is "v=w", since only the first '=' splits.
      name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inline_value = arg.substr(eq + 1);
    } else {
      // A short option is one letter, and anything glued after it, as in "-xV", is its value.
      name = arg.substr(1, 1);
      if (arg.size() > 2) inline_value = arg.substr(2);
    }
    const OptionSpec* found = nullptr;
    for (const OptionSpec& candidate : OptionTable()) {
      const std::string_view candidate_name = is_long ? candidate.long_name : candidate.short_name;
      if (!candidate_name.empty() && candidate_name == name && Takes(*spec, candidate.opt)) {
        found = &candidate;
        break;
      }
    }
    if (!found) {
      result.error = "'" + o.command + "' takes no option '" + (is_long ? "--" : "-") + name + "'";
      return result;
    }
    std::string value;
    if (!found->value_name.empty()) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it begins with '-'.
        value = args[++i];
      } else {
        result.error = "option '" + arg + "' needs a value";
        return result;
      }
    } else if (inline_value) {
      result.error = "option '" + std::string(is_long ? "--" : "-") + name + "' takes no value";
      return result;
    }
    result.error = Apply(found->opt, value, o);
    if (!result.error.empty()) return result;
  }
  // Operands are counted only after every option, so options and operands may come in any order.
  if (o.operands.size() < spec->min_operands || o.operands.size() > spec->max_operands) {
    result.error = "wrong number of operands; usage: quillan-cli " + std::string(spec->synopsis);
    return result;
  }
  result.error = Missing(*spec, o);
  return result;
}

}  // namespace quillan::cli
