#include "cli/run.h"

#include <unistd.h>

#include <optional>
#include <string_view>

#include "app/scheme.h"
#include "cli/options.h"
#include "cli/secret_source.h"
#include "cryptolib/crypto_api.h"
#include "platform/charset.h"

namespace quillan::cli {

namespace {

constexpr std::string_view kProgram = "quillan-cli: ";

class Runner {
 public:
  Runner(const Options& options, Io& io) : o_(options), io_(io) {}

  int Dispatch() {
    const std::string& c = o_.command;
    if (c == "encrypt" || c == "decrypt") return EncryptOrDecrypt(c == "encrypt");
    if (c == "encodebin" || c == "decodebin") return EncodeOrDecodeBin(c == "encodebin");
    if (c == "encodefile" || c == "decodefile") return EncodeOrDecodeFile(c == "encodefile");
    if (c == "hash") return Hash();
    if (c == "base64") return Base64();
    if (c == "zip" || c == "unzip") return Zip(c == "zip");
    if (c == "sign") return Sign();
    if (c == "verify") return Verify();
    if (c == "int2hex" || c == "hex2int") return Convert(c == "int2hex");
    if (c == "selftest") return SelfTest();
    return Usage("unknown command '" + c + "'");
  }

 private:
  int Usage(const std::string& message) {
    io_.WriteError(std::string(kProgram) + message + "\nTry 'quillan-cli --help'.\n");
    return kExitUsage;
  }

  int Fail(const std::string& message, int code) {
    io_.WriteError(std::string(kProgram) + message + "\n");
    return code;
  }

  // A text crossing into the tool: GBK under cp936, unchanged under raw. A text that holds
  // a NUL byte is refused as well: the tool's texts end at their first NUL, so it would be
  // cut short without a word.
  std::optional<std::string> TextIn(std::string_view text, std::string_view what, int& exit) {
    if (text.find('\0') != std::string_view::npos) {
      exit = Fail(std::string(what) + " holds a NUL byte, which a text cannot hold", kExitNotGbk);
      return std::nullopt;
    }
    if (o_.charset == Charset::kRaw) return std::string(text);
    auto gbk = platform::Utf8ToGbk(text);
    if (!gbk) {
      exit = Fail(std::string(what) +
                      " is not valid UTF-8 or holds characters that GBK (code page 936) "
                      "cannot represent; nothing was written",
                  kExitNotGbk);
    }
    return gbk;
  }

  // A text result followed by one line break.
  int TextOut(std::string_view text) {
    if (o_.charset == Charset::kRaw) return Write(std::string(text) + "\n");
    const platform::GbkDecoding decoded = platform::GbkToUtf8(text);
    const int code = Write(decoded.utf8 + "\n");
    if (code != kExitDone) return code;
    if (!decoded.valid) {
      return Fail("warning: the decrypted text is not valid GBK; bad bytes are shown as U+FFFD",
                  kExitBadGbkOutput);
    }
    return kExitDone;
  }

  int Write(std::string_view bytes) {
    if (!io_.WriteOutput(bytes)) return Fail("cannot write the output", kExitFalse);
    return kExitDone;
  }

  bool ReadInput(std::string& input) {
    if (io_.ReadInput(input)) return true;
    Fail("cannot read standard input", kExitFalse);
    return false;
  }

  int EncryptOrDecrypt(bool encrypt) {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (!encrypt) {
      while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
    }
    int exit = kExitDone;
    const auto text = TextIn(input, "the input", exit);
    if (!text) return exit;
    SecretResult password = ReadPassword(o_.password_file);
    if (!password.secret) return Usage(password.error);
    Secret password_text;
    {
      auto converted = TextIn(password.secret->value(), "the password", exit);
      if (!converted) return exit;
      password_text = Secret(std::move(*converted));
    }
    // The tool's own routines cannot work with an empty password (the pair encoding divides
    // by its length), so it is refused here with a clear message.
    if (password_text.value().empty()) return Usage("the password is empty");
    const std::string result =
        encrypt ? app::Encrypt(*text, password_text.value(), *o_.algorithm, o_.strong)
                : app::Decrypt(*text, password_text.value(), *o_.algorithm, o_.strong);
    return TextOut(result);
  }

  std::optional<Secret> KeyText(int& exit) {
    if (o_.key) {
      auto converted = TextIn(*o_.key, "the key", exit);
      if (!converted) return std::nullopt;
      return Secret(std::move(*converted));
    }
    SecretResult key = ReadSecretFile(*o_.key_file);
    if (!key.secret) {
      exit = Usage(key.error);
      return std::nullopt;
    }
    auto converted = TextIn(key.secret->value(), "the key", exit);
    if (!converted) return std::nullopt;
    return Secret(std::move(*converted));
  }

  int EncodeOrDecodeBin(bool encode) {
    int exit = kExitDone;
    const auto key = KeyText(exit);
    if (!key) return exit;
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (encode) return Write(cryptolib::EncodeBin(input, key->value(), *o_.algorithm) + "\n");
    return Write(cryptolib::DecodeBin(input, key->value(), *o_.algorithm));
  }

  int EncodeOrDecodeFile(bool encode) {
    int exit = kExitDone;
    const auto key = KeyText(exit);
    if (!key) return exit;
    const std::string& source = o_.operands[0];
    const std::string& destination = o_.operands[1];
    const bool ok = encode ? cryptolib::EncodeFile(source, destination, key->value(), *o_.algorithm)
                           : cryptolib::DecodeFile(source, destination, key->value(), *o_.algorithm);
    if (ok) return kExitDone;
    return Fail(std::string(encode ? "encodefile" : "decodefile") + " failed", kExitFalse);
  }

  int Hash() {
    if (!o_.operands.empty()) {
      const std::string& path = o_.operands[0];
      // The library answers an unreadable file with an empty digest; say why on the side.
      if (access(path.c_str(), R_OK) != 0) {
        io_.WriteError(std::string(kProgram) + "warning: cannot read '" + path + "'\n");
      }
      return Write(cryptolib::HashFile(path, *o_.digest_type) + "\n");
    }
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    return Write(cryptolib::HashBin(input, *o_.digest_type) + "\n");
  }

  int Base64() {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (o_.decode) return Write(cryptolib::Base64Decode(input));
    return Write(cryptolib::Base64Encode(input) + "\n");
  }

  int Zip(bool zip) {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    return Write(zip ? cryptolib::ZipBin(input) : cryptolib::UnzipBin(input));
  }

  int Sign() {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    return Write(cryptolib::RsaSign(input, *o_.private_exponent, *o_.modulus) + "\n");
  }

  int Verify() {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (cryptolib::RsaVerify(input, *o_.signature, *o_.public_exponent, *o_.modulus)) {
      return Write("valid\n");
    }
    io_.WriteOutput("invalid\n");
    return kExitFalse;
  }

  int Convert(bool to_hex) {
    const std::string& number = o_.operands[0];
    return Write((to_hex ? cryptolib::Int2Hex(number) : cryptolib::Hex2Int(number)) + "\n");
  }

  int SelfTest() {
    bool all = true;
    for (const cryptolib::SelfTestResult& r : cryptolib::SelfTest()) {
      all = all && r.passed;
      if (const int code = Write(std::string(r.passed ? "ok    " : "FAIL  ") + r.name + "\n");
          code != kExitDone) {
        return code;
      }
    }
    return all ? kExitDone : kExitFalse;
  }

  const Options& o_;
  Io& io_;
};

}  // namespace

int Run(const std::vector<std::string>& args, Io& io) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    io.WriteError(std::string(kProgram) + parsed.error + "\nTry 'quillan-cli --help'.\n");
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.version) return io.WriteOutput(std::string(kVersion) + "\n") ? kExitDone : kExitFalse;
  if (o.help) return io.WriteOutput(HelpText(o.command)) ? kExitDone : kExitFalse;
  return Runner(o, io).Dispatch();
}

}  // namespace quillan::cli
