#include "cli/options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cli/names.h"

namespace quillan::cli {

namespace {

enum class Opt {
  kAlgorithm, kType, kStrong, kDecode, kCharset, kPasswordFile, kKey, kKeyFile,
  kPrivateExponent, kPublicExponent, kModulus, kSignature,
};

struct CommandSpec {
  std::string_view name;
  std::vector<Opt> options;
  std::size_t min_operands;
  std::size_t max_operands;
  std::string_view usage;
  std::string_view summary;
};

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"encrypt", {Opt::kAlgorithm, Opt::kStrong, Opt::kCharset, Opt::kPasswordFile}, 0, 0,
       "encrypt -a ALG [--strong] [--password-file FILE] [--charset cp936|raw] < TEXT",
       "Encrypt a text as the tool does: a code list of numbers, or with --strong a pair text\n"
       "of letters and digits (--strong trims spaces off text and password, as the tool\n"
       "does)."},
      {"decrypt", {Opt::kAlgorithm, Opt::kStrong, Opt::kCharset, Opt::kPasswordFile}, 0, 0,
       "decrypt -a ALG [--strong] [--password-file FILE] [--charset cp936|raw] < CIPHERTEXT",
       "Decrypt a code list (or with --strong a pair text) made by encrypt or by the tool.\n"
       "Trailing line breaks of the input are ignored."},
      {"encodebin", {Opt::kAlgorithm, Opt::kKey, Opt::kKeyFile, Opt::kCharset}, 0, 0,
       "encodebin -a ALG (-k KEY | --key-file FILE) < BYTES",
       "Encrypt bytes with a key text; prints the Base64 ciphertext."},
      {"decodebin", {Opt::kAlgorithm, Opt::kKey, Opt::kKeyFile, Opt::kCharset}, 0, 0,
       "decodebin -a ALG (-k KEY | --key-file FILE) < BASE64",
       "Decrypt a Base64 ciphertext made by encodebin; writes the raw bytes."},
      {"hash", {Opt::kType, Opt::kCharset}, 0, 1, "hash -t TYPE [FILE]",
       "Print the digest of standard input, or of FILE, as lower-case hex."},
      {"base64", {Opt::kDecode, Opt::kCharset}, 0, 0, "base64 [-d] < DATA",
       "Encode standard input as Base64, or with -d decode it (leniently)."},
      {"zip", {Opt::kCharset}, 0, 0, "zip < DATA > CONTAINER",
       "Compress standard input into a CRC-protected zlib container."},
      {"unzip", {Opt::kCharset}, 0, 0, "unzip < CONTAINER > DATA",
       "Unpack a container made by zip; nothing is written for a damaged one."},
      {"encodefile", {Opt::kAlgorithm, Opt::kKey, Opt::kKeyFile, Opt::kCharset}, 2, 2,
       "encodefile -a ALG (-k KEY | --key-file FILE) SRC DST",
       "Encrypt file SRC into DST (same length, no header). Exit 0 on success, 1 on failure."},
      {"decodefile", {Opt::kAlgorithm, Opt::kKey, Opt::kKeyFile, Opt::kCharset}, 2, 2,
       "decodefile -a ALG (-k KEY | --key-file FILE) SRC DST",
       "Decrypt file SRC made by encodefile into DST. Exit 0 on success, 1 on failure."},
      {"sign", {Opt::kPrivateExponent, Opt::kModulus, Opt::kCharset}, 0, 0,
       "sign -d DHEX -n NHEX < DATA",
       "Sign standard input with the RSA private exponent DHEX and modulus NHEX (hex)."},
      {"verify", {Opt::kPublicExponent, Opt::kModulus, Opt::kSignature, Opt::kCharset}, 0, 0,
       "verify -e EHEX -n NHEX -S SIGHEX < DATA",
       "Check an RSA signature of standard input. Exit 0 valid, 1 invalid."},
      {"int2hex", {Opt::kCharset}, 1, 1, "int2hex DECIMAL",
       "Convert a decimal number of any length to hex."},
      {"hex2int", {Opt::kCharset}, 1, 1, "hex2int HEX",
       "Convert a hex number of any length to decimal."},
      {"selftest", {Opt::kCharset}, 0, 0, "selftest",
       "Run every known-answer test of every cipher and digest. Exit 0 when all pass."},
  };
  return commands;
}

const CommandSpec* FindCommand(std::string_view name) {
  for (const auto& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

struct OptionName {
  Opt opt;
  std::string_view short_name;  // without "-", empty when none
  std::string_view long_name;   // without "--", empty when none
  bool takes_value;
};

// -d is base64's decode flag and sign's private exponent: the command decides which.
constexpr std::array<OptionName, 12> kOptionNames = {{
    {Opt::kAlgorithm, "a", "algorithm", true},
    {Opt::kType, "t", "type", true},
    {Opt::kStrong, "", "strong", false},
    {Opt::kDecode, "d", "decode", false},
    {Opt::kCharset, "", "charset", true},
    {Opt::kPasswordFile, "", "password-file", true},
    {Opt::kKey, "k", "key", true},
    {Opt::kKeyFile, "", "key-file", true},
    {Opt::kPrivateExponent, "d", "", true},
    {Opt::kPublicExponent, "e", "", true},
    {Opt::kModulus, "n", "", true},
    {Opt::kSignature, "S", "", true},
}};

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
  const auto takes = [&](Opt opt) {
    return std::find(spec.options.begin(), spec.options.end(), opt) != spec.options.end();
  };
  if (takes(Opt::kAlgorithm) && !o.algorithm) return "missing -a ALG";
  if (takes(Opt::kType) && !o.digest_type) return "missing -t TYPE";
  if (takes(Opt::kKey) && !o.key && !o.key_file) return "missing -k KEY or --key-file FILE";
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
  if (o.help || o.version) return result;
  if (i == args.size()) {
    result.error = "no command given";
    return result;
  }
  if (args[i] == "help") {
    o.help = true;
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
    if (only_operands || arg.size() < 2 || arg[0] != '-') {
      o.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_operands = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return result;
    }
    const bool is_long = arg.rfind("--", 0) == 0;
    std::string name;
    std::optional<std::string> inline_value;
    if (is_long) {
      const auto eq = arg.find('=');
      name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inline_value = arg.substr(eq + 1);
    } else {
      name = arg.substr(1, 1);
      if (arg.size() > 2) inline_value = arg.substr(2);
    }
    const OptionName* found = nullptr;
    for (const auto& candidate : kOptionNames) {
      const std::string_view candidate_name = is_long ? candidate.long_name : candidate.short_name;
      const bool allowed = std::find(spec->options.begin(), spec->options.end(),
                                     candidate.opt) != spec->options.end();
      if (!candidate_name.empty() && candidate_name == name && allowed) {
        found = &candidate;
        break;
      }
    }
    if (!found) {
      result.error = "'" + o.command + "' takes no option '" + (is_long ? "--" : "-") + name + "'";
      return result;
    }
    std::string value;
    if (found->takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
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
  if (o.operands.size() < spec->min_operands || o.operands.size() > spec->max_operands) {
    result.error = "wrong number of operands; usage: quillan-cli " + std::string(spec->usage);
    return result;
  }
  result.error = Missing(*spec, o);
  return result;
}

std::string HelpText(const std::string& command) {
  if (const CommandSpec* spec = FindCommand(command)) {
    std::string text = "usage: quillan-cli " + std::string(spec->usage) + "\n\n" +
                       std::string(spec->summary) + "\n";
    const auto takes = [&](Opt opt) {
      return std::find(spec->options.begin(), spec->options.end(), opt) != spec->options.end();
    };
    if (takes(Opt::kAlgorithm)) {
      text += "\n  -a, --algorithm ALG   1..20 or a name: " + AlgorithmNames() + "\n";
    }
    if (takes(Opt::kType)) {
      text += "\n  -t, --type TYPE       21..31 or a name: " + DigestNames() + "\n";
    }
    if (takes(Opt::kPasswordFile)) {
      text +=
          "\n  The password comes from --password-file FILE (one trailing line break removed),\n"
          "  else from the environment variable QUILLAN_PASSWORD, else from a prompt on the\n"
          "  terminal. It is never taken from the command line.\n";
    }
    if (takes(Opt::kCharset)) {
      text +=
          "\n  --charset cp936|raw   cp936 (default): texts are converted between the\n"
          "                        terminal's UTF-8 and GBK; raw: bytes pass unchanged.\n"
          "                        Byte data is never converted.\n";
    }
    return text;
  }
  std::string text =
      "usage: quillan-cli COMMAND [OPTIONS]\n\n"
      "Encrypt and decrypt texts as the Quillan tool does, and run the crypto library's\n"
      "commands. Input comes from standard input, results go to standard output.\n\n"
      "Commands:\n";
  for (const auto& c : Commands()) {
    text += "  " + std::string(c.name);
    text.append(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ');
    text += std::string(c.summary.substr(0, c.summary.find('\n'))) + "\n";
  }
  text +=
      "\n'quillan-cli COMMAND --help' describes one command. Every command takes\n"
      "--charset cp936|raw (how texts cross between the terminal's UTF-8 and GBK).\n\n"
      "Exit codes: 0 done; 1 a false result (verify, encodefile, decodefile, selftest);\n"
      "2 usage error; 3 an input text that GBK cannot represent (nothing written);\n"
      "4 a decrypted text that is not valid GBK (written with U+FFFD for the bad bytes);\n"
      "5 out of memory; 6 a text too long for the tool (a value over its 2 GiB block\n"
      "limit); 7 no conversion between UTF-8 and GBK on this system (--charset raw works\n"
      "without one); 8 an internal failure. Codes 5 to 8 come with a message on standard\n"
      "error and mean that the output is not a result.\n";
  return text;
}

}  // namespace quillan::cli
