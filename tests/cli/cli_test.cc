// quillan-cli driven as a user drives it: the real program, pipes, files, environment, and
// no controlling terminal.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The exit code stays -1 when the process ends by a signal instead of by exit.
struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs quillan-cli with args and stdin, in a new session (so without a terminal), with
// QUILLAN_PASSWORD set to password unless password is null, and its address space limited to
// address_space bytes unless that is 0.
Outcome RunCli(const std::vector<std::string>& args, const std::string& input,
               const char* password = nullptr, rlim_t address_space = 0) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Any pipe failure aborts the test process, since none of the rest can work without pipes.
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal. The program cannot prompt for a password, so it
    // must take one from the environment or a file.
    setsid();
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child closes its copies of every pipe end, including the write end of its stdin.
    // Otherwise its own copy would keep stdin open, and it would never see end of input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      close(fd);
    }
    if (address_space != 0) {
      const rlimit limit{address_space, address_space};
      // Sets both the soft and the hard limit, so the program cannot raise the limit back.
      setrlimit(RLIMIT_AS, &limit);
    }
    if (password) {
      // Overwrites any value the test process inherited.
      setenv("QUILLAN_PASSWORD", password, 1);
    } else {
      unsetenv("QUILLAN_PASSWORD");
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(QUILLAN_CLI_PATH));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QUILLAN_CLI_PATH, argv.data());
    // Exit code 127 means execv failed. _exit keeps the child from running the test process's exit
    // handlers.
    _exit(127);
  }
  // The parent closes the child's ends, so its reads see end of file once the child exits.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // The program may write before it has read all of its input: the input goes in from a
  // thread of its own while the output is read.
  signal(SIGPIPE, SIG_IGN);
  std::thread writer([&input, fd = in_pipe[1]] {
    std::size_t written = 0;
    while (written < input.size()) {
      const ssize_t n = write(fd, input.data() + written, input.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(fd);
  });
  Outcome outcome;
  auto drain = [](int fd, std::string& into) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0) into.append(buffer, static_cast<std::size_t>(n));
    close(fd);
  };
  drain(out_pipe[0], outcome.out);
  drain(err_pipe[0], outcome.err);
  // The writer ends once all input is written or a write fails, so the join cannot wait forever on
  // a finished child.
  writer.join();
  int status = 0;
  waitpid(pid, &status, 0);
  // A process ended by a signal is reported as -1, which no expected code matches.
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string TempPath(const std::string& name) {
  // The process id keeps names apart when several test processes share the temporary directory.
  return ::testing::TempDir() + "quillan_cli_" + std::to_string(getpid()) + "_" + name;
}

void WriteFile(const std::string& path, const std::string& content) {
  // The temporary stream is flushed and closed at the end of the statement, before any use of the
  // file.
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives the empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kChinese = "这是一段中文明文，带标点。Mixed with ASCII 123!";

TEST(Cli, EncryptsAndDecryptsChineseTextInBothModes) {
  for (const bool strong : {false, true}) {
    for (const char* algorithm : {"blowfish", "aes", "16", "gost", "RC4"}) {
      SCOPED_TRACE(std::string(algorithm) + (strong ? " strong" : " normal"));
      std::vector<std::string> args = {"encrypt", "-a", algorithm};
      if (strong) args.push_back("--strong");
      // The password, containing Chinese characters and a space, comes through QUILLAN_PASSWORD.
      const Outcome encrypted = RunCli(args, kChinese, "密码 pass");
      ASSERT_EQ(encrypted.exit_code, 0) << encrypted.err;
      ASSERT_FALSE(encrypted.out.empty());
      // The output ends in one line break, which is dropped before the alphabet check.
      ASSERT_EQ(encrypted.out.back(), '\n');
      const std::string ciphertext = encrypted.out.substr(0, encrypted.out.size() - 1);
      const std::string allowed = strong ? "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         : "0123456789, ";
      EXPECT_EQ(ciphertext.find_first_not_of(allowed), std::string::npos) << ciphertext;

      args[0] = "decrypt";
      // The encrypt output, with its line break, is fed back whole as decrypt input.
      const Outcome decrypted = RunCli(args, encrypted.out, "密码 pass");
      ASSERT_EQ(decrypted.exit_code, 0) << decrypted.err;
      EXPECT_EQ(decrypted.out, kChinese + "\n");
    }
  }
}

TEST(Cli, PasswordFileLosesOneTrailingLineBreak) {
  const std::string path = TempPath("password");
  WriteFile(path, "secret\r\n");
  const Outcome from_file =
      RunCli({"encrypt", "-a", "des", "--password-file", path}, "hello", nullptr);
  const Outcome from_env = RunCli({"encrypt", "-a", "des"}, "hello", "secret");
  ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
  // "secret\r\n" must act as "secret": CR LF counts as one line break, and that one is removed.
  EXPECT_EQ(from_file.out, from_env.out);
  std::remove(path.c_str());
}

TEST(Cli, DecryptIgnoresTrailingLineBreaks) {
  const Outcome encrypted = RunCli({"encrypt", "-a", "twofish"}, "line", "pw");
  ASSERT_EQ(encrypted.exit_code, 0);
  // Extra line breaks after the output's own line break are ignored as well.
  const Outcome decrypted = RunCli({"decrypt", "-a", "twofish"}, encrypted.out + "\r\n\n", "pw");
  EXPECT_EQ(decrypted.exit_code, 0);
  EXPECT_EQ(decrypted.out, "line\n");
}

TEST(Cli, UsageErrorsExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    const char* password;
    std::string expected_in_error;
  } cases[] = {
      {{}, "pw", "no command"},
      {{"frobnicate"}, "pw", "unknown command"},
      {{"encrypt", "-a", "rot13"}, "pw", "unknown algorithm"},
      {{"encrypt"}, "pw", "missing -a"},
      {{"encrypt", "-a", "des", "--bogus"}, "pw", "--bogus"},
      {{"hash", "-t", "sha3"}, "pw", "unknown digest type"},
      {{"encrypt", "-a", "des", "--charset", "latin1"}, "pw", "charset"},
      {{"encrypt", "-a", "des", "--newlines", "lf"}, "pw", "line break"},
      {{"encodebin", "-a", "des", "-k", "k", "--newlines", "keep"}, "pw", "--newlines"},
      {{"int2hex"}, "pw", "operands"},
      {{"encrypt", "-a", "des"}, nullptr, "QUILLAN_PASSWORD"},  // no source, no terminal
      {{"encrypt", "-a", "des"}, "", "empty"},
  };
  // Every case runs with "text" on stdin. It must exit with code 2, name the problem on stderr,
  // and write nothing to stdout.
  for (const auto& c : cases) {
    const Outcome outcome = RunCli(c.args, "text", c.password);
    EXPECT_EQ(outcome.exit_code, 2) << testing::PrintToString(c.args);
    EXPECT_NE(outcome.err.find(c.expected_in_error), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
  }
}

TEST(Cli, RefusesTextsThatGbkCannotHold) {
  for (const std::string& input :
       {std::string("emoji \xF0\x9F\x98\x80"), std::string("bad \xFF utf8"),
        std::string("nul\0byte", 8)}) {
    const Outcome outcome = RunCli({"encrypt", "-a", "aes"}, input, "pw");
    EXPECT_EQ(outcome.exit_code, 3) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
  }
  // A password that GBK cannot hold is refused with the same code 3.
  const Outcome password = RunCli({"encrypt", "-a", "aes"}, "text", "\xF0\x9F\x98\x80");
  EXPECT_EQ(password.exit_code, 3);
}

TEST(Cli, DecryptedBytesThatAreNotGbkBecomeReplacementCharacters) {
  const Outcome encrypted =
      RunCli({"encrypt", "-a", "serpent", "--charset", "raw"}, "ok\xFF\xFFz", "pw");
  ASSERT_EQ(encrypted.exit_code, 0);
  const Outcome raw = RunCli({"decrypt", "-a", "serpent", "--charset", "raw"}, encrypted.out, "pw");
  EXPECT_EQ(raw.exit_code, 0);
  EXPECT_EQ(raw.out, "ok\xFF\xFFz\n");
  // Without raw, the output is converted to UTF-8. Each byte that is not GBK becomes U+FFFD,
  // written as EF BF BD; the exit code is 4, and stderr names GBK.
  const Outcome converted = RunCli({"decrypt", "-a", "serpent"}, encrypted.out, "pw");
  EXPECT_EQ(converted.exit_code, 4);
  EXPECT_EQ(converted.out, "ok\xEF\xBF\xBD\xEF\xBF\xBDz\n");
  EXPECT_NE(converted.err.find("GBK"), std::string::npos);
}

TEST(Cli, ByteCommandsRoundTrip) {
  // The explicit length of 23 keeps the leading NUL.
  const std::string data("\x00\x01\xFFzip me zip me zip me\n", 23);
  const Outcome zipped = RunCli({"zip"}, data);
  ASSERT_EQ(zipped.exit_code, 0);
  const Outcome unzipped = RunCli({"unzip"}, zipped.out);
  EXPECT_EQ(unzipped.exit_code, 0);
  EXPECT_EQ(unzipped.out, data);

  const Outcome encoded = RunCli({"base64"}, data);
  EXPECT_EQ(encoded.out.back(), '\n');
  // The line break at the end of base64 output is accepted by -d.
  EXPECT_EQ(RunCli({"base64", "-d"}, encoded.out).out, data);

  // Key commands take the key from -k, so no password source is needed.
  const Outcome ciphertext = RunCli({"encodebin", "-a", "idea", "-k", "钥匙"}, data);
  ASSERT_EQ(ciphertext.exit_code, 0);
  EXPECT_EQ(RunCli({"decodebin", "-a", "idea", "-k", "钥匙"}, ciphertext.out).out, data);
}

TEST(Cli, HashOfInputAndOfFile) {
  EXPECT_EQ(RunCli({"hash", "-t", "sha1"}, "abc").out, "a9993e364706816aba3e25717850c26c9cd0d89d\n");
  // The digest type may be given by number. Type 23 gives the same digest as md5 for "abc".
  EXPECT_EQ(RunCli({"hash", "-t", "23"}, "abc").out, "900150983cd24fb0d6963f7d28e17f72\n");
  const std::string path = TempPath("hash");
  WriteFile(path, "abc");
  // A file operand is hashed instead of stdin.
  EXPECT_EQ(RunCli({"hash", "-t", "md5", path}, "").out, "900150983cd24fb0d6963f7d28e17f72\n");
  std::remove(path.c_str());
}

TEST(Cli, FileCommandsAnswerByExitCode) {
  const std::string source = TempPath("plain");
  const std::string encrypted = TempPath("encrypted");
  const std::string decrypted = TempPath("decrypted");
  const std::string content(20000, 'q');
  WriteFile(source, content);
  EXPECT_EQ(RunCli({"encodefile", "-a", "cast128", "-k", "k", source, encrypted}, "").exit_code, 0);
  // The encrypted file has exactly the plain file's 20000 bytes.
  EXPECT_EQ(ReadFile(encrypted).size(), content.size());
  EXPECT_EQ(RunCli({"decodefile", "-a", "cast128", "-k", "k", encrypted, decrypted}, "").exit_code, 0);
  EXPECT_EQ(ReadFile(decrypted), content);
  // A missing input file gives exit code 1.
  EXPECT_EQ(RunCli({"decodefile", "-a", "cast128", "-k", "k", TempPath("missing"), decrypted}, "")
                .exit_code,
            1);
  for (const auto& p : {source, encrypted, decrypted}) std::remove(p.c_str());
}

TEST(Cli, NumberConversionsAndSignatures) {
  EXPECT_EQ(RunCli({"int2hex", "255"}, "").out, "FF\n");
  EXPECT_EQ(RunCli({"hex2int", "ff"}, "").out, "255\n");
  // A toy key: n = 61 * 53 = 3233 = 0xCA1, e = 17, d = 2753 = 0xAC1.
  const Outcome signature = RunCli({"sign", "-d", "AC1", "-n", "CA1"}, "message");
  ASSERT_EQ(signature.exit_code, 0);
  const std::string sig = signature.out.substr(0, signature.out.size() - 1);
  EXPECT_EQ(RunCli({"verify", "-e", "11", "-n", "CA1", "-S", sig}, "message").exit_code, 0);
  // A changed message fails verification with exit code 1.
  EXPECT_EQ(RunCli({"verify", "-e", "11", "-n", "CA1", "-S", sig}, "massage").exit_code, 1);
}

// Memory running out ends in a message and its exit code, not in an abort: wherever it runs
// out (reading the input, the runtime heap, a buffer of the routines), the scheme's runtime
// hands it back. The sanitizers reserve more address space than the limit leaves, so this
// runs in the plain build only.
TEST(Cli, RunningOutOfMemoryEndsInAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "address-space limits and sanitizers do not mix";
#else
  const std::string input(24 << 20, 'a');
  // A 24 MiB input runs under a 256 MiB address-space limit.
  const Outcome outcome = RunCli({"encrypt", "-a", "rc4"}, input, "pw", rlim_t{256} << 20);
  EXPECT_EQ(outcome.exit_code, 5) << outcome.err;
  EXPECT_NE(outcome.err.find("out of memory"), std::string::npos) << outcome.err;
  EXPECT_TRUE(outcome.out.empty());
#endif
}

// The byte commands stream: inputs larger than the whole address space they are given still
// go through, with the results of the whole-input commands.
TEST(Cli, ByteCommandsRunInMemoryThatDoesNotGrowWithTheInput) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "address-space limits and sanitizers do not mix";
#else
  const rlim_t limit = rlim_t{40} << 20;
  std::string data(48 << 20, '\0');
  // Bytes vary with the index, so the data is not one repeated value.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 2654435761u >> 13);
  // 48 MiB of input exceeds the 40 MiB address space, so the hash can only succeed by streaming.
  // It must match an unlimited run.
  const Outcome hashed = RunCli({"hash", "-t", "sha1"}, data, nullptr, limit);
  EXPECT_EQ(hashed.exit_code, 0) << hashed.err;
  EXPECT_EQ(hashed.out, RunCli({"hash", "-t", "sha1"}, data).out);

  const std::string small = data.substr(0, 30 << 20);
  const Outcome encoded = RunCli({"encodebin", "-a", "aes", "-k", "k"}, small, nullptr, limit);
  ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
  const Outcome decoded = RunCli({"decodebin", "-a", "aes", "-k", "k"}, encoded.out, nullptr, limit);
  EXPECT_EQ(decoded.exit_code, 0) << decoded.err;
  // EXPECT_TRUE on == keeps a failure from printing two 30 MiB strings.
  EXPECT_TRUE(decoded.out == small);
#endif
}

// A streaming command that fails half-way into a regular file takes back what it wrote there,
// and only that: no partial result is left that could pass for a whole one.
TEST(Cli, FailureHalfWayLeavesNoPartialOutputFile) {
  const std::string path = TempPath("partial");
  // The file starts with content that must survive, so the test can see that only the appended
  // part is taken back.
  WriteFile(path, "kept line\n");
  const pid_t pid = fork();
  if (pid == 0) {
    // /dev/zero never ends, so base64 keeps writing until the size limit stops it.
    const int in = open("/dev/zero", O_RDONLY);
    const int out = open(path.c_str(), O_WRONLY);
    // The file is opened without O_APPEND, so the descriptor is moved to the end by hand.
    lseek(out, 0, SEEK_END);
    dup2(in, 0);
    dup2(out, 1);
    // Writes past 1 MiB fail (EFBIG) instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(QUILLAN_CLI_PATH, QUILLAN_CLI_PATH, "base64", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Exit code 1 reports the failed write, and the file is back to its first content.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadFile(path), "kept line\n");
  std::remove(path.c_str());
}

TEST(Cli, SelfTestPassesWithOneLinePerClass) {
  const Outcome outcome = RunCli({"selftest"}, "");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.out;
  std::size_t lines = 0;
  for (char c : outcome.out) lines += c == '\n';
  EXPECT_GE(lines, 30u);  // twenty cipher classes and ten digest classes
  EXPECT_EQ(outcome.out.find("FAIL"), std::string::npos) << outcome.out;
}

TEST(Cli, HelpDescribesTheProgramAndEachCommand) {
  const Outcome help = RunCli({"--help"}, "");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command : {"encrypt", "decrypt", "encodebin", "selftest"}) {
    EXPECT_NE(help.out.find(command), std::string::npos);
  }
  EXPECT_NE(help.out.find("CR LF"), std::string::npos) << "the line break rule";
  // The help for a single command must name its password variable, its line-break option and the
  // strengthened mode.
  const Outcome encrypt_help = RunCli({"encrypt", "--help"}, "");
  EXPECT_EQ(encrypt_help.exit_code, 0);
  for (const char* part : {"QUILLAN_PASSWORD", "--newlines crlf|keep", "--strong"}) {
    EXPECT_NE(encrypt_help.out.find(part), std::string::npos) << part;
  }
  // "help encrypt" and "encrypt --help" must print the same text.
  EXPECT_EQ(RunCli({"help", "encrypt"}, "").out, encrypt_help.out);
}

}  // namespace
