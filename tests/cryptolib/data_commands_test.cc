// encodebin, decodebin, encodefile and decodefile through the C++ API. (encodebin against the
// peer library's CFB is in data_commands_peer_test.cc.)
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "algorithms/algorithm_table.h"
#include "algorithms/sha1.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/frame/base64.h"

namespace quillan::cryptolib {
namespace {

namespace fs = std::filesystem;

// The fixed seed makes every failing input reproducible.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// The ciphertext is as long as the data, so the text is Base64 of n bytes: 3 bytes give 4
// characters, and 4 bytes give 8 ending in two pads.
TEST(EncodeBin, EveryAlgorithmRoundTripsWithBase64Lengths) {
  for (const CipherDescriptor& row : CipherTable()) {
    const int algorithm = row.number;
    SCOPED_TRACE(algorithm);
    const std::string abc = EncodeBin("abc", "pw", algorithm);
    EXPECT_EQ(abc.size(), 4u);
    const std::string four = EncodeBin("abcd", "pw", algorithm);
    ASSERT_EQ(four.size(), 8u);
    EXPECT_EQ(four.substr(6), "==");
    for (const std::size_t n : {1u, 13u, 100u, 1000u}) {
      const std::string data = RandomBytes(n, static_cast<unsigned>(n + algorithm));
      const std::string text = EncodeBin(data, "password", algorithm);
      EXPECT_EQ(text.size(), 4 * ((n + 2) / 3));
      // Equal data, password and algorithm must give equal text, so no per-call randomness enters
      // the result.
      EXPECT_EQ(text, EncodeBin(data, "password", algorithm)) << "not deterministic";
      EXPECT_EQ(DecodeBin(text, "password", algorithm), data);
      // A password one character off still decodes to n bytes; a difference is required only from
      // 13 bytes up, where a chance match is negligible.
      const std::string wrong = DecodeBin(text, "passwore", algorithm);
      EXPECT_EQ(wrong.size(), n);
      if (n >= 13) {
        EXPECT_NE(wrong, data);
      }
    }
  }
}

TEST(EncodeBin, BadInputGivesEmptyResults) {
  // Numbers just outside the 1 to 20 used elsewhere, and far outside it.
  for (const int bad : {0, 21, -1, 1000}) {
    EXPECT_EQ(EncodeBin("abc", "pw", bad), "") << bad;
    EXPECT_EQ(DecodeBin("QUJD", "pw", bad), "") << bad;
  }
  EXPECT_EQ(EncodeBin("", "pw", 1), "");
  EXPECT_EQ(DecodeBin("", "pw", 1), "");
  // The decoder ignores up to three trailing characters, so this text decodes to no bytes and the
  // command answers empty.
  EXPECT_EQ(DecodeBin("QUJ", "pw", 1), "");  // fewer than four characters
}

// Arbitrary bytes, including ones outside the Base64 alphabet, decode to at most three bytes per
// whole four-character group.
TEST(DecodeBin, DamagedAndRandomTextDoesNotFail) {
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    std::string text = RandomBytes(rng() % 64, static_cast<unsigned>(i));
    const std::string out = DecodeBin(text, "pw", 1 + i % 20);
    EXPECT_LE(out.size(), text.size() / 4 * 3);
  }
}

class FileCommands : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep each test's directory apart from other tests and
    // concurrent runs; it is cleared first in case an earlier run left it behind.
    dir_ = fs::temp_directory_path() /
           ("cryptolib_files_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counting entries shows whether a command left a temporary file behind.
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

// What one Encrypt call per 8192-byte chunk on one keyed object gives.
std::string ChunkedEncrypt(int algorithm, const std::string& password, std::string data) {
  // The reference for the file commands: one object keyed from the password through SHA-1, its
  // state carried across one Encrypt call per 8192-byte chunk.
  std::unique_ptr<Cipher> cipher = MakeCipher(algorithm);
  cipher->InitFromPassword(password, MakeHash<Sha1>);
  auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
  for (std::size_t done = 0; done < data.size(); done += 8192) {
    const std::size_t n = std::min<std::size_t>(8192, data.size() - done);
    cipher->Encrypt(bytes + done, bytes + done, n);
  }
  return data;
}

// Thirteen bytes are not a multiple of the 64-bit block, yet the file stays 13 bytes long.
TEST_F(FileCommands, ThirteenBytesWithA64BitCipher) {
  const std::string plain = "hello, world!";
  Write(Path("plain"), plain);
  ASSERT_TRUE(EncodeFile(Path("plain"), Path("enc"), "pw", 4));
  const std::string encrypted = Read(Path("enc"));
  ASSERT_EQ(encrypted.size(), 13u);
  EXPECT_EQ(encrypted, ChunkedEncrypt(4, "pw", plain));
  ASSERT_TRUE(DecodeFile(Path("enc"), Path("dec"), "pw", 4));
  EXPECT_EQ(Read(Path("dec")), plain);
}

TEST_F(FileCommands, StreamsInChunksForEveryAlgorithm) {
  // Three full 8192-byte chunks and a partial one; the same paths are overwritten for each
  // algorithm.
  const std::string plain = RandomBytes(3 * 8192 + 77, 3);
  Write(Path("plain"), plain);
  for (const CipherDescriptor& row : CipherTable()) {
    const int algorithm = row.number;
    SCOPED_TRACE(algorithm);
    ASSERT_TRUE(EncodeFile(Path("plain"), Path("enc"), "key", algorithm));
    const std::string encrypted = Read(Path("enc"));
    EXPECT_EQ(encrypted, ChunkedEncrypt(algorithm, "key", plain));
    ASSERT_TRUE(DecodeFile(Path("enc"), Path("dec"), "key", algorithm));
    EXPECT_EQ(Read(Path("dec")), plain);
  }
  EXPECT_EQ(EntryCount(), 3u);  // no temporary file left behind
}

// One call over all 9000 bytes agrees with the file only in its first 8192-byte chunk, so the
// keystream after the boundary differs from one continuous run.
TEST_F(FileCommands, Rc4RestartsItsIndicesPerChunk) {
  const std::string plain(9000, 'x');
  Write(Path("plain"), plain);
  ASSERT_TRUE(EncodeFile(Path("plain"), Path("enc"), "key", 13));
  std::unique_ptr<Cipher> rc4 = MakeCipher(13);
  rc4->InitFromPassword("key", MakeHash<Sha1>);
  std::string one_call = plain;
  auto* bytes = reinterpret_cast<std::uint8_t*>(one_call.data());
  rc4->Encrypt(bytes, bytes, one_call.size());
  const std::string encrypted = Read(Path("enc"));
  EXPECT_EQ(encrypted.substr(0, 8192), one_call.substr(0, 8192));
  EXPECT_NE(encrypted.substr(8192), one_call.substr(8192));
}

// Bad numbers, a missing source and a missing destination directory each answer false and leave
// only "plain".
TEST_F(FileCommands, BadNumberOrMissingSourceCreatesNothing) {
  Write(Path("plain"), "data");
  for (const int bad : {0, 21, -1}) {
    EXPECT_FALSE(EncodeFile(Path("plain"), Path("out"), "pw", bad));
    EXPECT_FALSE(DecodeFile(Path("plain"), Path("out"), "pw", bad));
  }
  EXPECT_FALSE(EncodeFile(Path("missing"), Path("out"), "pw", 1));
  EXPECT_FALSE(DecodeFile(Path("missing"), Path("out"), "pw", 1));
  EXPECT_FALSE(EncodeFile(Path("plain"), Path("no_such_dir/out"), "pw", 1));
  EXPECT_EQ(EntryCount(), 1u);
}

// An empty source answers false, yet the destination is truncated to an empty file and nothing
// else remains.
TEST_F(FileCommands, EmptySourceGivesFalseAndAnEmptyFile) {
  Write(Path("empty"), "");
  Write(Path("out"), "old content");
  EXPECT_FALSE(EncodeFile(Path("empty"), Path("out"), "pw", 1));
  ASSERT_TRUE(fs::exists(Path("out")));
  EXPECT_EQ(Read(Path("out")), "");
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(FileCommands, FailureLeavesTheDestinationAsItWas) {
  // A directory exists but cannot be read as a file: the read fails midway.
  fs::create_directory(Path("dir"));
  Write(Path("out"), "precious");
  // After the failure, "out" must still hold its old content and no temporary file may remain.
  EXPECT_FALSE(EncodeFile(Path("dir"), Path("out"), "pw", 1));
  EXPECT_EQ(Read(Path("out")), "precious");
  EXPECT_EQ(EntryCount(), 2u);
}

// 20000 bytes span three chunks; encoding and decoding onto the source itself must match the
// reference and leave only that file.
TEST_F(FileCommands, DestinationEqualToSourceIsSafe) {
  const std::string plain = RandomBytes(20000, 9);
  Write(Path("file"), plain);
  ASSERT_TRUE(EncodeFile(Path("file"), Path("file"), "pw", 16));
  EXPECT_EQ(Read(Path("file")), ChunkedEncrypt(16, "pw", plain));
  ASSERT_TRUE(DecodeFile(Path("file"), Path("file"), "pw", 16));
  EXPECT_EQ(Read(Path("file")), plain);
  EXPECT_EQ(EntryCount(), 1u);
}

// The file being written may become a decrypted file: readable by its owner alone until it is
// complete, and only then given the replaced file's mode, or the mode a new file gets.
TEST_F(FileCommands, TheFileIsPrivateUntilCompleteThenTakesItsFinalMode) {
  // 24 MiB keeps the write going long enough for the watcher to see the file while it is
  // incomplete.
  const std::string plain = RandomBytes(24 << 20, 5);
  Write(Path("plain"), plain);
  Write(Path("shared"), "old");
  ASSERT_EQ(chmod(Path("shared").c_str(), 0644), 0);

  // Watches the directory for the file being written, noting its mode whenever it is still
  // short of the whole.
  std::atomic<bool> done{false};
  std::set<unsigned> modes_while_incomplete;
  // The watcher polls without pause and records the permission bits of any "shared."-prefixed
  // entry smaller than the data; only this thread touches the set until it is joined.
  std::thread watcher([&] {
    while (!done) {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(dir_, ignored)) {
        const std::string name = entry.path().filename().string();
        struct stat st;
        if (name.rfind("shared.", 0) == 0 && stat(entry.path().c_str(), &st) == 0 &&
            static_cast<std::size_t>(st.st_size) < plain.size()) {
          modes_while_incomplete.insert(st.st_mode & 07777);
        }
      }
    }
  });
  const bool encoded = EncodeFile(Path("plain"), Path("shared"), "pw", 13);
  // The flag is raised only after the command returns, and the set is read only after the join.
  done = true;
  watcher.join();
  ASSERT_TRUE(encoded);
  ASSERT_FALSE(modes_while_incomplete.empty()) << "the file being written was never seen";
  EXPECT_EQ(modes_while_incomplete, std::set<unsigned>{0600});
  struct stat st;
  ASSERT_EQ(stat(Path("shared").c_str(), &st), 0);
  // The completed file takes the 0644 of the file it replaced.
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  // Under umask 027 a new file gets 0666 without the masked bits, that is 0640; the old mask is
  // restored at once.
  const mode_t mask = umask(027);
  const bool created = EncodeFile(Path("plain"), Path("new"), "pw", 13);
  umask(mask);
  ASSERT_TRUE(created);
  ASSERT_EQ(stat(Path("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileCommands, AFullFileSystemGivesFalseAndKeepsTheOldDestination) {
  Write(Path("plain"), RandomBytes(1 << 20, 7));
  Write(Path("out"), "precious");
  // Forking confines the size limit and the ignored signal to the child.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A file-size limit fails the writes past it as a full file system would (once the
    // signal that would end the process is ignored).
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 KiB is far below the 1 MiB the commands must write.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool encoded = EncodeFile(Path("plain"), Path("out"), "pw", 16);
    const bool decoded = DecodeFile(Path("plain"), Path("out"), "pw", 16);
    // _exit skips the test framework's teardown in the child; the status is 1 if either command
    // answered true.
    _exit(encoded || decoded ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a command answered true";
  // The parent checks that the destination is untouched and that only "plain" and "out" remain.
  EXPECT_EQ(Read(Path("out")), "precious");
  EXPECT_EQ(EntryCount(), 2u);  // no temporary file left behind
}

}  // namespace
}  // namespace quillan::cryptolib
