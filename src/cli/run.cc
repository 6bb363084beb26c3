#include "cli/run.h"

#include <cstring>
#include <memory>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "algorithms/algorithm_table.h"
#include "app/scheme.h"
#include "cli/help_text.h"
#include "cli/line_breaks.h"
#include "cli/options.h"
#include "cli/piece_cipher.h"
#include "cli/replayable_input.h"
#include "cli/secret_source.h"
#include "cli/stream_commands.h"
#include "cryptolib/crypto_api.h"
#include "platform/charset.h"
#include "quillan_version.h"

namespace quillan::cli {

namespace {

constexpr std::string_view kProgram = "quillan-cli: ";

// Whether bytes hold a NUL, and whether any byte is outside ASCII.
struct InputScan {
  bool nul = false;
  bool non_ascii = false;

  void Add(const char* bytes, std::size_t n) {
    if (!nul) nul = std::memchr(bytes, 0, n) != nullptr;
    unsigned char any = 0;
    for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(bytes[i]);
    non_ascii = non_ascii || (any & 0x80) != 0;
  }
};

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

  // An empty result that the user can do something about: said on the side, and the exit
  // code stays what the contract gives.
  void Note(std::string_view message) {
    io_.WriteError(std::string(kProgram) + std::string(message) + "\n");
  }

  // A text holding a NUL byte cannot cross: the tool's texts end at their first NUL, so it
  // would be cut short without a word.
  bool RefusedForNul(std::string_view text, std::string_view what, int& exit) {
    if (text.find('\0') == std::string_view::npos) return false;
    exit = RefuseNul(what);
    return true;
  }

  int RefuseNul(std::string_view what) {
    return Fail(std::string(what) + " holds a NUL byte, which a text cannot hold", kExitNotGbk);
  }

  int RefuseNotGbk(std::string_view what) {
    return Fail(std::string(what) +
                    " is not valid UTF-8 or holds characters that GBK (code page 936) "
                    "cannot represent; nothing was written",
                kExitNotGbk);
  }

  // A text crossing into the tool: GBK under cp936, unchanged under raw.
  std::optional<std::string> TextIn(std::string_view text, std::string_view what, int& exit) {
    if (RefusedForNul(text, what, exit)) return std::nullopt;
    if (o_.charset == Charset::kRaw) return std::string(text);
    auto gbk = platform::Utf8ToGbk(text);
    if (!gbk) exit = RefuseNotGbk(what);
    return gbk;
  }

  // The same for a password or key text, which stays in wiped buffers all the way.
  std::optional<Secret> SecretIn(const Secret& text, std::string_view what, int& exit) {
    if (RefusedForNul(text.view(), what, exit)) return std::nullopt;
    if (o_.charset == Charset::kRaw) return text;
    Secret gbk(text.size(), '\0');
    const std::optional<std::size_t> length =
        platform::Utf8ToGbkInto(text.view(), std::span<char>(gbk.data(), gbk.size()));
    if (!length) {
      exit = RefuseNotGbk(what);
      return std::nullopt;
    }
    gbk.resize(*length);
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

  // A library command that always has a result for a non-empty input answers a failure
  // inside (memory running out) with an empty one; that must not pass for a result.
  int WriteResult(std::string_view input, const std::string& result, std::string_view suffix) {
    if (!input.empty() && result.empty()) {
      return Fail("out of memory: the library gave no result", kExitOutOfMemory);
    }
    return Write(result + std::string(suffix));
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
    } else if (!o_.keep_newlines) {
      LineFeedsToCrLf(input);
    }
    int exit = kExitDone;
    const auto text = TextIn(input, "the input", exit);
    if (!text) return exit;
    SecretResult read = ReadPassword(o_.password_file);
    if (!read.secret) return Usage(read.error);
    const auto password = SecretIn(*read.secret, "the password", exit);
    if (!password) return exit;
    // The tool's own routines cannot work with an empty password (the pair encoding divides
    // by its length), so it is refused here with a clear message.
    if (password->empty()) return Usage("the password is empty");
    std::string result =
        encrypt ? app::Encrypt(*text, password->view(), *o_.algorithm, o_.strong)
                : app::Decrypt(*text, password->view(), *o_.algorithm, o_.strong);
    if (!encrypt && !o_.keep_newlines) CrLfToLineFeeds(result);
    const int code = TextOut(result);
    if (!encrypt && result.empty() && !text->empty()) {
      Note("the input is no ciphertext of this algorithm, password and mode; "
           "nothing was decrypted");
    }
    return code;
  }

  std::optional<Secret> KeyText(int& exit) {
    if (o_.key) return SecretIn(Secret(*o_.key), "the key", exit);
    SecretResult key = ReadSecretFile(*o_.key_file);
    if (!key.secret) {
      exit = Usage(key.error);
      return std::nullopt;
    }
    return SecretIn(*key.secret, "the key", exit);
  }

  int EncodeOrDecodeBin(bool encode) {
    int exit = kExitDone;
    const auto key = KeyText(exit);
    if (!key) return exit;
    const std::unique_ptr<PieceCipher> cipher = MakePieceCipher(*o_.algorithm, key->view());
    if (cipher != nullptr) {
      return encode ? Streamed(EncodeStream(io_, cipher.get()))
                    : DecodeText(cipher.get(), [&](std::string_view text) {
                        return cryptolib::DecodeBin(text, key->view(), *o_.algorithm);
                      }, "the input holds no Base64 ciphertext (too short or damaged); "
                         "nothing was decrypted");
    }
    // A cipher whose text operation cannot be split into pieces works on the whole input.
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (encode) {
      return WriteResult(input, cryptolib::EncodeBin(input, key->view(), *o_.algorithm), "\n");
    }
    return DecodeWhole(input, [&](std::string_view text) {
      return cryptolib::DecodeBin(text, key->view(), *o_.algorithm);
    }, "the input holds no Base64 ciphertext (too short or damaged); nothing was decrypted");
  }

  // The end of a streaming command: a failure half-way takes back what was written where it
  // can, and says that the output is incomplete.
  int Streamed(StreamResult result) {
    switch (result) {
      case StreamResult::kDone:
        return kExitDone;
      case StreamResult::kReadFailed:
        io_.DiscardOutput();
        return Fail("cannot read standard input; the output is incomplete", kExitFalse);
      case StreamResult::kWriteFailed:
        io_.DiscardOutput();
        return Fail("cannot write the output", kExitFalse);
    }
    return kExitInternalError;
  }

  // A Base64 text decoded by decode as a whole: converted as a text, decoded, written raw.
  template <typename Decode>
  int DecodeWhole(std::string_view input, Decode decode, std::string_view empty_note) {
    int exit = kExitDone;
    const auto text = TextIn(input, "the input", exit);
    if (!text) return exit;
    const std::string data = decode(*text);
    const int code = Write(data);
    if (data.empty() && !text->empty()) Note(empty_note);
    return code;
  }

  // A Base64 text from standard input, decoded (and decrypted by cipher when given). An input
  // up to one piece is decoded whole. A longer one is first read through to see whether it
  // can be refused (a NUL byte) or must be converted (bytes outside ASCII under cp936; then it
  // too is decoded whole, converted); otherwise it is decoded piece by piece, so that memory
  // stays bounded, and nothing is written before the whole input has been seen.
  template <typename Decode>
  int DecodeText(PieceCipher* cipher, Decode decode, std::string_view empty_note) {
    ReplayableInput input(io_);
    if (!input.usable()) {
      std::string whole;
      if (!ReadInput(whole)) return kExitFalse;
      return DecodeWhole(whole, decode, empty_note);
    }
    std::string head;
    std::vector<char> buffer(kDecodePiece);
    InputScan scan;
    for (;;) {
      std::size_t n = 0;
      if (!input.Read(buffer.data(), buffer.size(), n)) {
        return Fail("cannot read standard input", kExitFalse);
      }
      if (n == 0) break;
      scan.Add(buffer.data(), n);
      if (head.size() <= kDecodePiece) head.append(buffer.data(), n);
    }
    if (head.size() <= kDecodePiece) return DecodeWhole(head, decode, empty_note);
    head = std::string();
    if (scan.nul) return RefuseNul("the input");
    if (!input.Replay()) return Fail("cannot read standard input", kExitFalse);
    if (scan.non_ascii && o_.charset == Charset::kCp936) {
      std::string whole;
      for (;;) {
        std::size_t n = 0;
        if (!input.Read(buffer.data(), buffer.size(), n)) {
          return Fail("cannot read standard input", kExitFalse);
        }
        if (n == 0) break;
        whole.append(buffer.data(), n);
      }
      return DecodeWhole(whole, decode, empty_note);
    }
    return Streamed(DecodeStream(input, io_, cipher));
  }

  int EncodeOrDecodeFile(bool encode) {
    int exit = kExitDone;
    const auto key = KeyText(exit);
    if (!key) return exit;
    const std::string& source = o_.operands[0];
    const std::string& destination = o_.operands[1];
    const bool ok =
        encode ? cryptolib::EncodeFile(source, destination, key->view(), *o_.algorithm)
               : cryptolib::DecodeFile(source, destination, key->view(), *o_.algorithm);
    if (ok) return kExitDone;
    return Fail(std::string(encode ? "encodefile" : "decodefile") + " failed", kExitFalse);
  }

  int Hash() {
    if (!o_.operands.empty()) {
      const std::string& path = o_.operands[0];
      int error = 0;
      const std::string digest = cryptolib::HashFile(path, *o_.digest_type, &error);
      // The library answers an unreadable file with an empty digest; say why on the side.
      if (error != 0) {
        Note("warning: cannot read '" + path + "': " + std::strerror(error));
      }
      return Write(digest + "\n");
    }
    std::string hex;
    const StreamResult result = HashStream(io_, *o_.digest_type, hex);
    if (result != StreamResult::kDone) return Streamed(result);
    return Write(hex + "\n");
  }

  int Base64() {
    if (!o_.decode) return Streamed(EncodeStream(io_, nullptr));
    return DecodeText(nullptr, [](std::string_view text) { return cryptolib::Base64Decode(text); },
                      "the input holds no Base64 data");
  }

  int Zip(bool zip) {
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (zip) return WriteResult(input, cryptolib::ZipBin(input), "");
    const std::string data = cryptolib::UnzipBin(input);
    const int code = Write(data);
    if (data.empty() && !input.empty()) {
      Note("the input is no intact container (damaged, cut short or failing its CRC); "
           "nothing was unpacked");
    }
    return code;
  }

  int Sign() {
    int exit = kExitDone;
    const auto exponent = TextIn(*o_.private_exponent, "the private exponent", exit);
    if (!exponent) return exit;
    const auto modulus = TextIn(*o_.modulus, "the modulus", exit);
    if (!modulus) return exit;
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    return Write(cryptolib::RsaSign(input, *exponent, *modulus) + "\n");
  }

  int Verify() {
    int exit = kExitDone;
    const auto exponent = TextIn(*o_.public_exponent, "the public exponent", exit);
    if (!exponent) return exit;
    const auto modulus = TextIn(*o_.modulus, "the modulus", exit);
    if (!modulus) return exit;
    const auto signature = TextIn(*o_.signature, "the signature", exit);
    if (!signature) return exit;
    std::string input;
    if (!ReadInput(input)) return kExitFalse;
    if (cryptolib::RsaVerify(input, *signature, *exponent, *modulus)) return Write("valid\n");
    io_.WriteOutput("invalid\n");
    return kExitFalse;
  }

  int Convert(bool to_hex) {
    int exit = kExitDone;
    const auto number = TextIn(o_.operands[0], "the number", exit);
    if (!number) return exit;
    return Write((to_hex ? cryptolib::Int2Hex(*number) : cryptolib::Hex2Int(*number)) + "\n");
  }

  int SelfTest() {
    const std::vector<cryptolib::SelfTestResult> results = cryptolib::SelfTest();
    if (results.empty()) return Fail("the self-test could not be run", kExitFalse);
    bool all = true;
    for (const cryptolib::SelfTestResult& r : results) {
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

int RunCommandLine(const std::vector<std::string>& args, Io& io) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    io.WriteError(std::string(kProgram) + parsed.error + "\nTry 'quillan-cli --help'.\n");
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.version) {
    return io.WriteOutput("quillan-cli " + std::string(kVersion) + "\n") ? kExitDone : kExitFalse;
  }
  if (o.help) return io.WriteOutput(HelpText(o.command)) ? kExitDone : kExitFalse;
  return Runner(o, io).Dispatch();
}

// One line on standard error, made without allocating: memory may be what ran out.
void Report(Io& io, std::string_view message, std::string_view detail = {}) noexcept {
  try {
    io.WriteError(kProgram);
    io.WriteError(message);
    if (!detail.empty()) {
      io.WriteError(": ");
      io.WriteError(detail);
    }
    io.WriteError("\n");
  } catch (...) {
    // Nothing more can be said.
  }
}

// The exit code and message of the failure being handled.
int ExitForFailure(Io& io) noexcept {
  try {
    throw;
  } catch (const app::SchemeError& error) {
    switch (error.kind()) {
      case app::SchemeError::Kind::kOutOfMemory:
        Report(io, error.what());
        return kExitOutOfMemory;
      case app::SchemeError::Kind::kTooLarge:
        Report(io, error.what());
        return kExitTooLarge;
      case app::SchemeError::Kind::kRuntimeError:
        break;
    }
    Report(io, "internal error", error.what());
    return kExitInternalError;
  } catch (const platform::CharsetUnavailable& error) {
    Report(io,
           "this system cannot convert between UTF-8 and GBK (code page 936); "
           "--charset raw passes texts unchanged",
           error.what());
    return kExitNoConversion;
  } catch (const std::bad_alloc&) {
    Report(io, "out of memory");
    return kExitOutOfMemory;
  } catch (const std::length_error& error) {
    Report(io, "a text is too long to be handled", error.what());
    return kExitTooLarge;
  } catch (const std::exception& error) {
    Report(io, "internal error", error.what());
    return kExitInternalError;
  } catch (...) {
    Report(io, "internal error");
    return kExitInternalError;
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, Io& io) noexcept {
  try {
    return RunCommandLine(args, io);
  } catch (...) {
    return ExitForFailure(io);
  }
}

int Main(int argc, const char* const* argv, Io& io) noexcept {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc), io);
  } catch (...) {
    return ExitForFailure(io);
  }
}

}  // namespace quillan::cli
