// Every command of quillan-cli with every common option, in this process: what --charset
// converts (texts) and what it leaves alone (byte data), the long and short option forms,
// the texts that GBK cannot hold, the empty results that come with a note, and the exit code
// of every kind of failure.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scheme.h"
#include "app/scheme_session.h"
#include "cli/line_breaks.h"
#include "cli/run.h"
#include "cli/string_io.h"
#include "platform/charset.h"
#include "runtime/heap.h"

namespace quillan::cli {
namespace {

using testing::StringIo;

struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

Outcome RunIn(const std::vector<std::string>& args, const std::string& input) {
  StringIo io(input);
  const int code = Run(args, io);
  return {code, io.out, io.err};
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "quillan_table_" + std::to_string(getpid()) + "_" + name;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandTable : public ::testing::Test {
 protected:
  CommandTable() {
    setenv("QUILLAN_PASSWORD", "sesame", 1);
    WriteFile(password_file_, "sesame\n");
    WriteFile(key_file_, "key\n");
    WriteFile(plain_file_, "file content, two blocks and a bit");
  }
  ~CommandTable() override {
    unsetenv("QUILLAN_PASSWORD");
    for (const std::string& path :
         {password_file_, key_file_, plain_file_, encrypted_file_, decrypted_file_}) {
      std::remove(path.c_str());
    }
  }

  const std::string password_file_ = TempPath("password");
  const std::string key_file_ = TempPath("key");
  const std::string plain_file_ = TempPath("plain");
  const std::string encrypted_file_ = TempPath("encrypted");
  const std::string decrypted_file_ = TempPath("decrypted");
};

const std::string kBytes("\x00\x01\xFF\xFE zip me, zip me\n", 20);

// One command line in its short form and, where it has options with long forms, its long
// form; both must give the same result under every charset option.
struct Row {
  std::vector<std::string> short_form;
  std::vector<std::string> long_form;  // empty: none besides the short one
  std::string input;
  int exit_code;
  std::string out;  // empty: only compared across the variants
};

TEST_F(CommandTable, EveryCommandTakesEveryCommonOption) {
  // A toy RSA key: n = 61 * 53 = 3233 = 0xCA1, e = 17, d = 2753 = 0xAC1.
  const std::string encrypted = RunIn({"encrypt", "-a", "aes"}, "hello").out;
  const std::string strong = RunIn({"encrypt", "-a", "aes", "--strong"}, "hello").out;
  const std::string base64 = RunIn({"encodebin", "-a", "idea", "-k", "key"}, kBytes).out;
  const std::string container = RunIn({"zip"}, kBytes).out;
  const std::string signature = RunIn({"sign", "-d", "AC1", "-n", "CA1"}, "message").out;
  ASSERT_FALSE(encrypted.empty());
  ASSERT_FALSE(signature.empty());
  const std::string sig = signature.substr(0, signature.size() - 1);

  const Row rows[] = {
      {{"encrypt", "-a", "aes"}, {"encrypt", "--algorithm", "aes", "--password-file",
                                  password_file_}, "hello", 0, encrypted},
      {{"decrypt", "-a", "16"}, {"decrypt", "--algorithm=rijndael"}, encrypted, 0, "hello\n"},
      {{"encrypt", "-a", "aes", "--strong"}, {}, "hello", 0, strong},
      {{"decrypt", "-a", "aes", "--strong"}, {}, strong, 0, "hello\n"},
      {{"encodebin", "-a", "idea", "-k", "key"}, {"encodebin", "--algorithm", "9", "--key-file",
                                                  key_file_}, kBytes, 0, base64},
      {{"decodebin", "-a", "idea", "-k", "key"}, {"decodebin", "--algorithm", "idea", "--key",
                                                  "key"}, base64, 0, kBytes},
      {{"encodefile", "-a", "des", "-k", "key", plain_file_, encrypted_file_},
       {"encodefile", "--algorithm", "des", "--key-file", key_file_, plain_file_,
        encrypted_file_}, "", 0, ""},
      {{"decodefile", "-a", "des", "-k", "key", encrypted_file_, decrypted_file_},
       {}, "", 0, ""},
      {{"hash", "-t", "sha1"}, {"hash", "--type", "26"}, "abc", 0,
       "a9993e364706816aba3e25717850c26c9cd0d89d\n"},
      {{"hash", "-t", "crc32", plain_file_}, {}, "", 0, ""},
      {{"base64"}, {}, kBytes, 0, ""},
      {{"base64", "-d"}, {"base64", "--decode"}, "AAH//g==", 0, std::string("\x00\x01\xFF\xFE", 4)},
      {{"zip"}, {}, kBytes, 0, container},
      {{"unzip"}, {}, container, 0, kBytes},
      {{"sign", "-d", "AC1", "-n", "CA1"}, {}, "message", 0, signature},
      {{"verify", "-e", "11", "-n", "CA1", "-S", sig}, {}, "message", 0, "valid\n"},
      {{"int2hex", "255"}, {}, "", 0, "FF\n"},
      {{"hex2int", "ff"}, {}, "", 0, "255\n"},
      {{"selftest"}, {}, "", 0, ""},
  };
  const std::vector<std::vector<std::string>> charset_options = {
      {}, {"--charset", "cp936"}, {"--charset", "raw"}, {"--charset=raw"}};
  for (const Row& row : rows) {
    std::vector<std::vector<std::string>> forms = {row.short_form};
    if (!row.long_form.empty()) forms.push_back(row.long_form);
    std::string first_out;
    bool first = true;
    for (const auto& form : forms) {
      for (const auto& charset : charset_options) {
        std::vector<std::string> args = form;
        // Options go before the operands or after them alike.
        args.insert(args.begin() + 1, charset.begin(), charset.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome outcome = RunIn(args, row.input);
        EXPECT_EQ(outcome.exit_code, row.exit_code) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        if (!row.out.empty()) {
          EXPECT_EQ(outcome.out, row.out);
        }
        if (first) first_out = outcome.out;
        EXPECT_EQ(outcome.out, first_out) << "the same result under every option";
        first = false;
      }
    }
  }
  EXPECT_EQ(ReadFile(decrypted_file_), ReadFile(plain_file_));
}

TEST_F(CommandTable, TextsCrossTheCharsetBoundaryAndByteDataDoesNot) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // no GBK character
  const std::string not_utf8 = "\xFF\xFE";
  const struct {
    std::vector<std::string> args;
    std::string input;
    bool is_text;  // whether a text of this command meets the emoji or the bad bytes
  } cases[] = {
      {{"encrypt", "-a", "des"}, "x" + emoji, true},
      {{"decrypt", "-a", "des"}, "208, " + emoji, true},
      {{"encodebin", "-a", "des", "-k", "k" + emoji}, "data", true},
      {{"decodebin", "-a", "des", "-k", "key"}, "QUJD" + emoji, true},
      {{"base64", "-d"}, "QUJD" + emoji, true},
      {{"int2hex", "12" + emoji}, "", true},
      {{"hex2int", "ff" + emoji}, "", true},
      {{"sign", "-d", "AC1" + emoji, "-n", "CA1"}, "message", true},
      {{"verify", "-e", "11", "-n", "CA1", "-S", "0A" + emoji}, "message", true},
      {{"encodebin", "-a", "des", "-k", "key"}, not_utf8 + emoji, false},
      {{"hash", "-t", "md5"}, not_utf8 + emoji, false},
      {{"base64"}, not_utf8 + emoji, false},
      {{"zip"}, not_utf8 + emoji, false},
      {{"unzip"}, not_utf8 + emoji, false},
      {{"sign", "-d", "AC1", "-n", "CA1"}, not_utf8 + emoji, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> cp936 = c.args;
    cp936.push_back("--charset=cp936");
    const Outcome converted = RunIn(cp936, c.input);
    std::vector<std::string> raw = c.args;
    raw.push_back("--charset=raw");
    const Outcome unchanged = RunIn(raw, c.input);
    if (c.is_text) {
      EXPECT_EQ(converted.exit_code, kExitNotGbk);
      EXPECT_EQ(converted.out, "");
      EXPECT_NE(converted.err.find("GBK"), std::string::npos) << converted.err;
      EXPECT_NE(unchanged.exit_code, kExitNotGbk);
    } else {
      EXPECT_NE(converted.exit_code, kExitNotGbk);
      EXPECT_EQ(converted.out, unchanged.out);
      EXPECT_EQ(converted.exit_code, unchanged.exit_code);
    }
  }
  // A NUL byte cannot be in a text under either charset.
  for (const char* charset : {"--charset=cp936", "--charset=raw"}) {
    EXPECT_EQ(RunIn({"decodebin", "-a", "des", "-k", "key", charset}, std::string("QU\0JD", 5))
                  .exit_code,
              kExitNotGbk);
  }
}

TEST_F(CommandTable, AnEmptyResultThatTheUserCanActOnComesWithANote) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string note;  // empty: no note
  } cases[] = {
      {{"decrypt", "-a", "aes"}, "208, 212, 203, 197", "\n", "no ciphertext"},
      {{"decrypt", "-a", "aes", "--strong"}, "abc", "\n", "no ciphertext"},
      {{"decrypt", "-a", "aes"}, "\n", "\n", ""},  // nothing to decrypt, nothing to say
      {{"decodebin", "-a", "aes", "-k", "k"}, "QUJ", "", "no Base64 ciphertext"},
      {{"base64", "-d"}, "a", "", "no Base64 data"},
      {{"unzip"}, "damaged container", "", "no intact container"},
      {{"unzip"}, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " " + c.input);
    const Outcome outcome = RunIn(c.args, c.input);
    EXPECT_EQ(outcome.exit_code, kExitDone);
    EXPECT_EQ(outcome.out, c.out);
    if (c.note.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_NE(outcome.err.find(c.note), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line";
    }
  }
}

// Reading the input fails with whatever it is given to throw.
template <typename Failure>
class FailingIo final : public Io {
 public:
  explicit FailingIo(Failure failure) : failure_(failure) {}
  bool ReadInput(std::string&) override { throw failure_; }
  bool ReadSome(char*, std::size_t, std::size_t&) override { throw failure_; }
  bool CanRewindInput() override { return false; }
  bool RewindInput() override { return false; }
  void DiscardOutput() override {}
  bool WriteOutput(std::string_view bytes) override {
    out.append(bytes);
    return true;
  }
  void WriteError(std::string_view text) override { err.append(text); }

  std::string out;
  std::string err;

 private:
  Failure failure_;
};

template <typename Failure>
Outcome RunFailing(Failure failure) {
  FailingIo<Failure> io(failure);
  const int code = Run({"hash", "-t", "md5"}, io);
  return {code, io.out, io.err};
}

TEST_F(CommandTable, EveryFailureEndsInAMessageAndItsExitCode) {
  const Outcome cases[] = {
      RunFailing(std::bad_alloc()),
      RunFailing(std::length_error("basic_string::_M_create")),
      RunFailing(platform::CharsetUnavailable("iconv cannot convert from UTF-8 to CP936")),
      RunFailing(std::runtime_error("something unforeseen")),
      RunFailing(42),
  };
  const struct {
    int exit_code;
    const char* message;
  } expected[] = {
      {kExitOutOfMemory, "out of memory"},
      {kExitTooLarge, "too long"},
      {kExitNoConversion, "--charset raw"},
      {kExitInternalError, "something unforeseen"},
      {kExitInternalError, "internal error"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].exit_code, expected[i].exit_code) << i;
    EXPECT_NE(cases[i].err.find(expected[i].message), std::string::npos) << cases[i].err;
    EXPECT_EQ(cases[i].out, "");
  }

  // A text whose values would pass the runtime's block limit (lowered here so that a small
  // text reaches it).
  app::SetSchemeBlockLimitForTesting(10000);
  const Outcome too_large = RunIn({"encrypt", "-a", "aes"}, std::string(3000, 'x'));
  app::SetSchemeBlockLimitForTesting(runtime::Heap::kDefaultMaxBlock);
  EXPECT_EQ(too_large.exit_code, kExitTooLarge);
  EXPECT_EQ(too_large.out, "");
  EXPECT_NE(too_large.err.find("too long"), std::string::npos) << too_large.err;
  EXPECT_EQ(RunIn({"encrypt", "-a", "aes"}, "hello").exit_code, kExitDone);
}

// A text's line breaks between a file or terminal ("\n") and the tool's boxes ("\r\n"): what
// the window would hold for a file's text, and what decrypt writes of the window's text.
struct LineBreakCase {
  std::string file;    // the text as a file or terminal holds it
  std::string window;  // the same text in the tool's box
  std::string back;    // what decrypt writes of the window's text
};

const LineBreakCase kLineBreakCases[] = {
    {"", "", ""},
    {"one line", "one line", "one line"},
    {"one\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n"},
    {"\n\nafter two empty lines\n", "\r\n\r\nafter two empty lines\r\n",
     "\n\nafter two empty lines\n"},
    // A text that already has CR LF keeps it, and comes back with LF.
    {"dos\r\nlines\r\n", "dos\r\nlines\r\n", "dos\nlines\n"},
    {"mixed\r\nand\nbare cr\r", "mixed\r\nand\r\nbare cr\r", "mixed\nand\nbare cr\r"},
    {"\r\r\n\n\r", "\r\r\n\r\n\r", "\r\n\n\r"},
    {"第一行\n第二行，中文\n", "第一行\r\n第二行，中文\r\n", "第一行\n第二行，中文\n"},
};

TEST(LineBreaks, InPlaceBothWays) {
  for (const LineBreakCase& c : kLineBreakCases) {
    SCOPED_TRACE(::testing::PrintToString(c.file));
    std::string text = c.file;
    LineFeedsToCrLf(text);
    EXPECT_EQ(text, c.window);
    CrLfToLineFeeds(text);
    EXPECT_EQ(text, c.back);
  }
  // Every position of a line feed in a longer text, including the first and the last byte.
  std::string many(1000, 'x');
  for (std::size_t i = 0; i < many.size(); i += 7) many[i] = '\n';
  many.back() = '\n';
  std::string expected;
  for (const char c : many) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string text = many;
  LineFeedsToCrLf(text);
  EXPECT_EQ(text, expected);
  CrLfToLineFeeds(text);
  EXPECT_EQ(text, many);
}

// encrypt takes a file's text as the window holds it, so that both give one ciphertext, and
// decrypt writes the window's text with the terminal's line breaks; --newlines keep takes and
// writes both byte for byte.
TEST_F(CommandTable, TextsCrossLineBreaksAsTheWindowHoldsThem) {
  constexpr int kAes = 16;
  for (const bool strong : {false, true}) {
    for (const LineBreakCase& c : kLineBreakCases) {
      SCOPED_TRACE(::testing::PrintToString(c.file) + (strong ? " strong" : " normal"));
      const std::string window_gbk = *platform::Utf8ToGbk(c.window);
      const std::string file_gbk = *platform::Utf8ToGbk(c.file);
      std::vector<std::string> mode = {"-a", "aes"};
      if (strong) mode.push_back("--strong");
      auto args = [&](const char* command, std::vector<std::string> more) {
        std::vector<std::string> all = {command};
        all.insert(all.end(), mode.begin(), mode.end());
        all.insert(all.end(), more.begin(), more.end());
        return all;
      };

      const std::string window_ciphertext = app::Encrypt(window_gbk, "sesame", kAes, strong);
      for (const std::vector<std::string>& crlf :
           {std::vector<std::string>{}, std::vector<std::string>{"--newlines", "crlf"}}) {
        const Outcome encrypted = RunIn(args("encrypt", crlf), c.file);
        EXPECT_EQ(encrypted.exit_code, kExitDone) << encrypted.err;
        EXPECT_EQ(encrypted.out, window_ciphertext + "\n");
        const Outcome decrypted = RunIn(args("decrypt", crlf), window_ciphertext);
        EXPECT_EQ(decrypted.exit_code, kExitDone) << decrypted.err;
        EXPECT_EQ(decrypted.out, c.back + "\n");
      }

      const Outcome kept = RunIn(args("encrypt", {"--newlines=keep"}), c.file);
      EXPECT_EQ(kept.out, app::Encrypt(file_gbk, "sesame", kAes, strong) + "\n");
      const Outcome kept_back = RunIn(args("decrypt", {"--newlines", "keep"}), window_ciphertext);
      EXPECT_EQ(kept_back.out, c.window + "\n");
    }
  }
  // A file without carriage returns comes back as it was, through the window's form.
  const std::string file = "第一行\n\n  third line, indented\n";
  const Outcome encrypted = RunIn({"encrypt", "-a", "serpent"}, file);
  EXPECT_EQ(RunIn({"decrypt", "-a", "serpent"}, encrypted.out).out, file + "\n");
}

// Strengthened encryption trims the spaces around the text and the password (ASCII spaces and
// the ideographic space U+3000, nothing else); decryption takes the password as given, so the
// password with its spaces does not decrypt what it encrypted.
TEST_F(CommandTable, OnlyStrengthenedEncryptionTrimsSpaces) {
  const struct {
    std::string text;
    std::string password;
    std::string trimmed_password;
    std::string decrypted;  // by the trimmed password
  } cases[] = {
      {"  padded text  ", " pw ", "pw", "padded text"},
      {"\xE3\x80\x80全角空格\xE3\x80\x80", "\xE3\x80\x80pw", "pw", "全角空格"},
      {"\ttabs stay\t", "\tpw", "\tpw", "\ttabs stay\t"},
      {" two\nlines \n", "pw", "pw", "two\nlines \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    setenv("QUILLAN_PASSWORD", c.password.c_str(), 1);
    const Outcome strong = RunIn({"encrypt", "-a", "mars", "--strong"}, c.text);
    ASSERT_EQ(strong.exit_code, kExitDone) << strong.err;
    if (c.password != c.trimmed_password) {
      EXPECT_NE(RunIn({"decrypt", "-a", "mars", "--strong"}, strong.out).out, c.decrypted + "\n")
          << "decryption takes the password as given";
    }
    // The normal mode trims nothing.
    const Outcome normal = RunIn({"encrypt", "-a", "mars"}, c.text);
    EXPECT_EQ(RunIn({"decrypt", "-a", "mars"}, normal.out).out, c.text + "\n");

    setenv("QUILLAN_PASSWORD", c.trimmed_password.c_str(), 1);
    EXPECT_EQ(RunIn({"decrypt", "-a", "mars", "--strong"}, strong.out).out, c.decrypted + "\n");
  }
}

TEST_F(CommandTable, HashOfAFileThatCannotBeReadSaysWhy) {
  for (const std::string& path : {TempPath("missing"), ::testing::TempDir()}) {
    const Outcome outcome = RunIn({"hash", "-t", "sha1", path}, "");
    EXPECT_EQ(outcome.exit_code, kExitDone);
    EXPECT_EQ(outcome.out, "\n");
    EXPECT_NE(outcome.err.find("cannot read"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace quillan::cli
