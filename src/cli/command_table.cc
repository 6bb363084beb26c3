/*
 * Holds the command-line interface as data: a constant table of options, a list of commands built
 * on first use, and fixed documentation texts, all returned as spans or views that stay valid for
 * the whole run. The lookups scan linearly: FindCommand by name, Takes within one command's option
 * list, OptionOf over the option table. ValueWords and ValueHelp read cipher and digest names from
 * the algorithm tables, so the completion's words and the help's lists follow those tables. The
 * help text and the bash completion are both made from these same entries.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "algorithms/algorithm_table.h"
#include "cli/names.h"

namespace quillan::cli {

namespace {

// Every Opt value has an entry here, which OptionOf relies on. kDecode and kPrivateExponent share
// the short name "d"; no command takes both, so Takes tells them apart. The help of kAlgorithm and
// kType ends in ':' because ValueHelp appends the list of names after it.
constexpr std::array<OptionSpec, 14> kOptions = {{
    {Opt::kAlgorithm, "a", "algorithm", "ALG", ValueKind::kAlgorithm,
     "The cipher: 1..20 or a name, in any case:"},
    {Opt::kType, "t", "type", "TYPE", ValueKind::kDigestType,
     "The digest: 21..31 or a name, in any case:"},
    {Opt::kStrong, "", "strong", "", ValueKind::kNone,
     "The tool's strengthened mode: a pair text of letters and digits instead of a code list "
     "of numbers. encrypt first trims spaces (ASCII spaces and the ideographic space U+3000, "
     "not tabs or line breaks) off both ends of the text and of the password; decrypt trims "
     "nothing, so a password with a stray space at an end decrypts to a wrong text. Decrypt in "
     "the mode you encrypted in."},
    {Opt::kDecode, "d", "decode", "", ValueKind::kNone,
     "Decode standard input instead of encoding it. The decoder is lenient, as the tool's is: "
     "it decodes whole groups of four characters and refuses no input, but one shorter than "
     "four characters decodes to nothing."},
    {Opt::kCharset, "", "charset", "cp936|raw", ValueKind::kCharset,
     "How texts cross between the terminal and the tool: cp936 (the default) converts them "
     "between UTF-8 and GBK (code page 936), raw passes their bytes unchanged. Byte data is "
     "never converted."},
    {Opt::kNewlines, "", "newlines", "crlf|keep", ValueKind::kNewlines,
     "How the text's line breaks cross: crlf (the default) makes encrypt turn every LF that "
     "does not follow a CR into CR LF, as the tool's boxes hold them, and decrypt write every "
     "CR LF as LF; keep takes and writes the text byte for byte."},
    {Opt::kPasswordFile, "", "password-file", "FILE", ValueKind::kFile,
     "Take the password from FILE: its content, one trailing line break removed. Without this "
     "option the password comes from the environment variable QUILLAN_PASSWORD, else from a "
     "prompt on the terminal; it is never taken from the command line."},
    {Opt::kKey, "k", "key", "KEY", ValueKind::kText,
     "The key text. Other users of the system can read it in the list of processes; "
     "--key-file keeps it out of there."},
    {Opt::kKeyFile, "", "key-file", "FILE", ValueKind::kFile,
     "Take the key text from FILE: its content, one trailing line break removed."},
    {Opt::kPrivateExponent, "d", "", "DHEX", ValueKind::kText,
     "The RSA private exponent, in hex."},
    {Opt::kPublicExponent, "e", "", "EHEX", ValueKind::kText, "The RSA public exponent, in hex."},
    {Opt::kModulus, "n", "", "NHEX", ValueKind::kText, "The RSA modulus, in hex."},
    {Opt::kSignature, "S", "", "SIGHEX", ValueKind::kText,
     "The signature to check, in hex as sign writes it."},
}};

}  // namespace

// The order here is the order of --help's command list and of the completion's branches.
// min_operands and max_operands bound the operands: hash takes 0 or 1 file, encodefile exactly 2,
// int2hex exactly one text. Every command lists kCharset.
std::span<const CommandSpec> Commands() {
  using enum Opt;
  // A function-local static is built once, on the first call, and lives to the end of the program,
  // so the span returned and the pointers FindCommand hands out stay valid.
  static const std::vector<CommandSpec> commands = {
      {"encrypt", {kAlgorithm, kStrong, kNewlines, kPasswordFile, kCharset}, 0, 0,
       ValueKind::kNone,
       "encrypt -a ALG [--strong] [--newlines crlf|keep] [--password-file FILE] "
       "[--charset cp936|raw] < TEXT",
       "Encrypt a text as the tool does: a code list of numbers, or with --strong a pair text "
       "of letters and digits.",
       "Line feeds become CR LF first, as in the tool's boxes (see --newlines); with --strong "
       "spaces are trimmed off both ends of the text and of the password."},
      {"decrypt", {kAlgorithm, kStrong, kNewlines, kPasswordFile, kCharset}, 0, 0,
       ValueKind::kNone,
       "decrypt -a ALG [--strong] [--newlines crlf|keep] [--password-file FILE] "
       "[--charset cp936|raw] < CIPHERTEXT",
       "Decrypt a code list (or with --strong a pair text) made by encrypt or by the tool.",
       "Trailing line breaks of the input are ignored. The decrypted text's CR LF line breaks "
       "are written as LF (see --newlines). The password is taken as it is, even with "
       "--strong: give the one that encrypted the text, without the spaces that encryption "
       "trimmed off."},
      {"encodebin", {kAlgorithm, kKey, kKeyFile, kCharset}, 0, 0, ValueKind::kNone,
       "encodebin -a ALG (-k KEY | --key-file FILE) < BYTES",
       "Encrypt bytes with a key text; prints the Base64 ciphertext.", ""},
      {"decodebin", {kAlgorithm, kKey, kKeyFile, kCharset}, 0, 0, ValueKind::kNone,
       "decodebin -a ALG (-k KEY | --key-file FILE) < BASE64",
       "Decrypt a Base64 ciphertext made by encodebin; writes the raw bytes.",
       "Nothing is written for an input that is no such ciphertext."},
      {"hash", {kType, kCharset}, 0, 1, ValueKind::kFile, "hash -t TYPE [FILE]",
       "Print the digest of standard input, or of FILE, as lower-case hex.", ""},
      {"base64", {kDecode, kCharset}, 0, 0, ValueKind::kNone, "base64 [-d] < DATA",
       "Encode standard input as Base64, or with -d decode it.", ""},
      {"zip", {kCharset}, 0, 0, ValueKind::kNone, "zip < DATA > CONTAINER",
       "Compress standard input into a CRC-protected zlib container.", ""},
      {"unzip", {kCharset}, 0, 0, ValueKind::kNone, "unzip < CONTAINER > DATA",
       "Unpack a container made by zip; nothing is written for a damaged one.", ""},
      {"encodefile", {kAlgorithm, kKey, kKeyFile, kCharset}, 2, 2, ValueKind::kFile,
       "encodefile -a ALG (-k KEY | --key-file FILE) SRC DST",
       "Encrypt file SRC into DST (same length, no header).",
       "Exit 0 on success, 1 on failure."},
      {"decodefile", {kAlgorithm, kKey, kKeyFile, kCharset}, 2, 2, ValueKind::kFile,
       "decodefile -a ALG (-k KEY | --key-file FILE) SRC DST",
       "Decrypt file SRC made by encodefile into DST.", "Exit 0 on success, 1 on failure."},
      {"sign", {kPrivateExponent, kModulus, kCharset}, 0, 0, ValueKind::kNone,
       "sign -d DHEX -n NHEX < DATA",
       "Sign standard input with the RSA private exponent DHEX and modulus NHEX (hex).", ""},
      {"verify", {kPublicExponent, kModulus, kSignature, kCharset}, 0, 0, ValueKind::kNone,
       "verify -e EHEX -n NHEX -S SIGHEX < DATA", "Check an RSA signature of standard input.",
       "Exit 0 valid, 1 invalid."},
      {"int2hex", {kCharset}, 1, 1, ValueKind::kText, "int2hex DECIMAL",
       "Convert a decimal number of any length to hex.", ""},
      {"hex2int", {kCharset}, 1, 1, ValueKind::kText, "hex2int HEX",
       "Convert a hex number of any length to decimal.", ""},
      {"selftest", {kCharset}, 0, 0, ValueKind::kNone, "selftest",
       "Run every known-answer test of every cipher and digest.", "Exit 0 when all pass."},
  };
  return commands;
}

// Comparison is exact and case-sensitive; "help", an empty name and any unknown name all give
// nullptr, which HelpText turns into the program's help. The names are distinct, so the first
// match is the only one.
const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Linear search of the command's own option list. Takes(base64, kDecode) is true and Takes(sign,
// kDecode) is false, which is how "-d" gets its meaning from the command.
bool Takes(const CommandSpec& command, Opt opt) {
  return std::find(command.options.begin(), command.options.end(), opt) != command.options.end();
}

std::span<const OptionSpec> OptionTable() { return kOptions; }

// find_if's result is dereferenced without a check against end, so opt must have an entry in
// kOptions; every Opt value has one, and the first match is returned.
const OptionSpec& OptionOf(Opt opt) {
  return *std::find_if(kOptions.begin(), kOptions.end(),
                       [opt](const OptionSpec& o) { return o.opt == opt; });
}

// For kAlgorithm, the help "The cipher: 1..20 or a name, in any case:" gets a space,
// AlgorithmNames() and "." appended; kDigestType gets DigestNames() the same way, and other kinds
// come back unchanged.
std::string ValueHelp(const OptionSpec& option) {
  std::string help(option.help);
  if (option.value == ValueKind::kAlgorithm) help += " " + AlgorithmNames() + ".";
  if (option.value == ValueKind::kDigestType) help += " " + DigestNames() + ".";
  return help;
}

// Algorithm words follow CipherTable's order, each cipher's cli_name followed by its cli_alias
// when that is not empty; digests give only their cli_name.
std::vector<std::string> ValueWords(ValueKind kind) {
  std::vector<std::string> words;
  switch (kind) {
    case ValueKind::kAlgorithm:
      for (const CipherDescriptor& c : CipherTable()) {
        words.emplace_back(c.cli_name);
        if (!c.cli_alias.empty()) words.emplace_back(c.cli_alias);
      }
      break;
    case ValueKind::kDigestType:
      for (const DigestDescriptor& d : DigestTable()) words.emplace_back(d.cli_name);
      break;
    // These fixed words match the charset and newline options' value names, "cp936|raw" and
    // "crlf|keep".
    case ValueKind::kCharset:
      words = {"cp936", "raw"};
      break;
    case ValueKind::kNewlines:
      words = {"crlf", "keep"};
      break;
    // Kinds that are not a list of names give an empty vector; the completion handles file names
    // itself and offers nothing for text.
    case ValueKind::kNone:
    case ValueKind::kFile:
    case ValueKind::kText:
      break;
  }
  return words;
}

// The "\n\n" breaks are where the help's AppendParagraphs starts a new wrapped paragraph.
std::string_view Description() {
  return "quillan-cli encrypts and decrypts texts as the Quillan tool does, so that a "
         "ciphertext made in the tool's window decrypts here and the other way round, and it "
         "runs the commands of the tool's crypto library: Base64, digests, a zlib container, "
         "file encryption and RSA signatures. Input comes from standard input, read whole and "
         "byte for byte. Results go to standard output: a text followed by one line break, "
         "bytes as they are.\n\n"
         "Texts (the text to encrypt or decrypt, passwords and keys, the Base64 text of "
         "decodebin and base64 -d, the numbers of int2hex, hex2int, sign and verify) are "
         "converted between the terminal's UTF-8 and the tool's GBK (code page 936); byte data "
         "never is. Every command takes --charset raw, which passes texts unchanged.";
}

// Printed under "Line breaks:" in --help, indented by two.
std::string_view LineBreaks() {
  return "The tool's boxes hold line breaks as CR LF, and that is how it encrypts them. So that "
         "a text gives the same ciphertext here as in the window, encrypt turns every LF that "
         "does not follow a CR into CR LF before it encrypts, and decrypt turns every CR LF of "
         "the decrypted text into LF when it writes it. --newlines keep turns both off, for "
         "byte-exact work. Byte data (encodebin, decodebin, base64, hash, zip, unzip, sign, "
         "verify and the file commands) is never touched.";
}

// Static constexpr arrays of string literals, so the spans point at data that lives for the whole
// run; each Term becomes one two-column entry in --help.
std::span<const Term> Environment() {
  static constexpr Term kEnvironment[] = {
      {"QUILLAN_PASSWORD",
       "The password of encrypt and decrypt when --password-file is not given; without "
       "either, the password is asked for on the terminal."},
      {"TMPDIR",
       "Where decodebin and base64 -d keep a long input from a pipe, in a file without a name, "
       "while they read it through before decoding it; /tmp when it is not set."},
  };
  return kEnvironment;
}

// Listed in this order. The codes are kept as text in term, so they print exactly as written.
std::span<const Term> ExitCodes() {
  static constexpr Term kExitCodes[] = {
      {"0", "Done (an empty result is still done)."},
      {"1", "A false result: an invalid signature (verify), encodefile or decodefile failing, "
            "a failed self-test; or the input or output failing."},
      {"2", "A usage error: an unknown command or option, an unknown ALG or TYPE, no password "
            "source and no terminal."},
      {"3", "An input text that GBK cannot represent; nothing is written."},
      {"4", "A decrypted text that is not valid GBK: written with U+FFFD for each bad byte, "
            "with a warning on standard error."},
      {"5", "Out of memory."},
      {"6", "A text too long for the tool (one of its values would pass the 2 GiB limit of "
            "the tool's memory blocks)."},
      {"7", "No conversion between UTF-8 and GBK on this system (--charset raw works without "
            "one)."},
      {"8", "An internal failure."},
  };
  return kExitCodes;
}

std::string_view ExitCodesNote() {
  return "Codes 5 to 8 come with a message on standard error and mean that the output is not "
         "a result.";
}

// Each example prints as its sentence, followed by the command on a line of its own indented by
// four.
std::span<const Example> Examples() {
  static constexpr Example kExamples[] = {
      {"Encrypt a note with AES, the password read from a file:",
       "quillan-cli encrypt -a aes --password-file ~/.quillan-password < note.txt > note.enc"},
      {"Decrypt it again, the password typed at the prompt:",
       "quillan-cli decrypt -a aes < note.enc"},
      {"A pair text of letters and digits, as the tool's strengthened mode makes it:",
       "QUILLAN_PASSWORD=sesame quillan-cli encrypt -a twofish --strong < note.txt"},
      {"A text whose line breaks must stay exactly as they are:",
       "quillan-cli encrypt -a serpent --newlines keep --password-file pw < data.txt"},
      {"Encrypt a file with a key text kept in a file:",
       "quillan-cli encodefile -a idea --key-file key photo.jpg photo.enc"},
      {"Print the SHA-256 digest of a file:", "quillan-cli hash -t sha256 photo.enc"},
      {"Check every cipher and digest against its known answers:", "quillan-cli selftest"},
  };
  return kExamples;
}

}  // namespace quillan::cli
