// Passwords and key texts on their way into quillan-cli: read whole from a file or the
// environment, one line break removed, and every buffer they passed through wiped when it
// is released (a release observer sees each one after the wipe).
#include "cli/secret_source.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cli/run.h"
#include "cli/string_io.h"
#include "runtime/secure_memory.h"

namespace quillan::cli {
namespace {

using testing::StringIo;

std::atomic<int> released{0};
std::atomic<int> left_readable{0};

void Count(const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  ++released;
  if (!std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) ++left_readable;
}

class SecretSourceTest : public ::testing::Test {
 protected:
  SecretSourceTest() {
    released = 0;
    left_readable = 0;
    runtime::SetReleaseObserver(Count);
  }
  ~SecretSourceTest() override {
    runtime::SetReleaseObserver(nullptr);
    std::remove(path_.c_str());
  }

  void WriteFile(const std::string& content) {
    std::ofstream(path_, std::ios::binary) << content;
  }

  const std::string path_ =
      ::testing::TempDir() + "quillan_secret_" + std::to_string(getpid()) + "_" +
      ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(SecretSourceTest, AFileIsReadWholeWithOneLineBreakRemoved) {
  const struct {
    std::string content;
    std::string secret;
  } cases[] = {
      {"pw\n", "pw"},          {"pw\r\n", "pw"},     {"pw\n\n", "pw\n"},
      {"pw", "pw"},            {"\n", ""},           {"", ""},
      {std::string("p\0w\n", 4), std::string("p\0w", 3)},  // a NUL is the caller's to refuse
  };
  for (const auto& c : cases) {
    WriteFile(c.content);
    const SecretResult result = ReadSecretFile(path_);
    ASSERT_TRUE(result.secret) << result.error;
    EXPECT_EQ(result.secret->view(), c.secret) << ::testing::PrintToString(c.content);
  }
  const SecretResult missing = ReadSecretFile(path_ + ".missing");
  EXPECT_FALSE(missing.secret);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

TEST_F(SecretSourceTest, ALongPasswordFileLeavesNoBufferUnwiped) {
  // Far more than the first buffer holds, so that reading it grows the buffer many times.
  std::string password;
  for (int i = 0; password.size() < 200000; ++i) {
    password += "\xE5\xAF\x86 word " + std::to_string(i);
  }
  WriteFile(password + "\n");
  {
    const SecretResult result = ReadSecretFile(path_);
    ASSERT_TRUE(result.secret);
    EXPECT_EQ(result.secret->view(), password);
  }
  EXPECT_GE(released.load(), 8);
  EXPECT_EQ(left_readable.load(), 0);
}

TEST_F(SecretSourceTest, TheEnvironmentComesAfterTheFile) {
  setenv("QUILLAN_PASSWORD", "from the environment", 1);
  WriteFile("from the file\n");
  EXPECT_EQ(ReadPassword(path_).secret->view(), "from the file");
  EXPECT_EQ(ReadPassword(std::nullopt).secret->view(), "from the environment");
  unsetenv("QUILLAN_PASSWORD");
}

TEST_F(SecretSourceTest, APasswordCrossesTheCharsetBoundaryInWipedBuffers) {
  WriteFile("\xE5\xAF\x86\xE7\xA0\x81 (password) \xE5\xAF\x86\xE7\xA0\x81\n");  // 密码
  StringIo encrypt("text");
  ASSERT_EQ(cli::Run({"encrypt", "-a", "aes", "--password-file", path_}, encrypt), kExitDone)
      << encrypt.err;
  StringIo decrypt(encrypt.out);
  ASSERT_EQ(cli::Run({"decrypt", "-a", "aes", "--password-file", path_}, decrypt), kExitDone);
  EXPECT_EQ(decrypt.out, "text\n");
  EXPECT_GT(released.load(), 0);
  EXPECT_EQ(left_readable.load(), 0);
}

}  // namespace
}  // namespace quillan::cli
