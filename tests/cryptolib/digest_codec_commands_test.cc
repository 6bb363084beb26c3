// hashbin, hashfile, base64encode/base64decode and zipbin/unzipbin through the C++ API.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cryptolib/crypto_api.h"

namespace quillan::cryptolib {
namespace {

namespace fs = std::filesystem;

// Builds n bytes from an mt19937 seeded with seed, keeping the low 8 bits of one draw per byte, so
// the same (n, seed) always yields the same bytes and a failure can be reproduced.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// zlib's crc32 started from 0, used as an independent reference both for digest type 31 and for
// the four-byte prefix that ZipBin writes.
std::uint32_t Crc(const std::string& s) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

TEST(HashBin, KnownDigestsAndLengths) {
  EXPECT_EQ(HashBin("abc", 23), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HashBin("abc", 26), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(HashBin("abc", 27),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashBin("abc", 31), "352441c2");
  EXPECT_EQ(HashBin("a", 31), "e8b7be43");
  // Hex digits per digest type: twice the digest size in bytes, so 64 digits for type 27 means 32
  // bytes and 8 digits for type 31 means 4.
  const struct {
    int type;
    std::size_t digits;
  } sizes[] = {{21, 64}, {22, 32}, {23, 32}, {24, 32}, {25, 40}, {26, 40},
               {27, 64}, {28, 96}, {29, 128}, {30, 48}, {31, 8}};
  for (const auto& s : sizes) {
    const std::string hex = HashBin("some data", s.type);
    EXPECT_EQ(hex.size(), s.digits) << s.type;
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << s.type;
  }
  // A CRC with leading zero digits keeps all eight.
  std::mt19937 rng(1);
  // Draws 8-byte inputs until one has a CRC below 0x10000000, whose top hex digit is therefore
  // zero; about one input in sixteen qualifies, so the loop ends quickly, and HashBin must still
  // give eight digits.
  for (;;) {
    const std::string data = RandomBytes(8, static_cast<unsigned>(rng()));
    if (Crc(data) < 0x10000000) {
      EXPECT_EQ(HashBin(data, 31).size(), 8u);
      break;
    }
  }
}

TEST(HashBin, BadInputGivesEmptyText) {
  // Types outside 21..31 give empty text, and so does empty input for every valid type.
  for (const int bad : {0, 20, 32, -1}) EXPECT_EQ(HashBin("abc", bad), "") << bad;
  for (int type = 21; type <= 31; ++type) EXPECT_EQ(HashBin("", type), "") << type;
}

class HashFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The temporary file is named by process id and test name, so tests running at the same time
    // never share a file; TearDown removes it.
    path_ = (fs::temp_directory_path() /
             ("cryptolib_hashfile_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
  }
  void TearDown() override { fs::remove(path_); }
  // The temporary ofstream is closed at the end of this statement, so the contents are flushed
  // before HashFile reads the file.
  void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }

  std::string path_;
};

TEST_F(HashFileTest, MatchesHashBinForEveryDigest) {
  // 24581 + 65521 = 90102 bytes, ten bytes short of eleven 8192-byte blocks, so the file ends
  // partway through a block.
  const std::string data = RandomBytes(3 * 8192 + 5, 2) + RandomBytes(65521, 3);
  Write(data);
  // Types 21..30 are compared on the large file; type 31 is checked separately on a short file
  // afterwards.
  for (int type = 21; type <= 30; ++type) EXPECT_EQ(HashFile(path_, type), HashBin(data, type));
  Write("abc");
  EXPECT_EQ(HashFile(path_, 31), HashBin("abc", 31));
}

// Unlike HashBin's eight digits, HashFile's CRC text is formatted like %06x: 0xabcde comes out as
// "0abcde", while a six-digit CRC such as 0x123456 comes out unchanged.
TEST_F(HashFileTest, Crc32HasAtLeastSixDigits) {
  // Find contents whose CRC-32 has six and seven hex digits.
  bool six = false, seven = false;
  // Runs until one CRC below 0x100000 and one in 0x100000..0xFFFFFF have both been checked; CRCs
  // of 0x1000000 and above are skipped.
  for (unsigned seed = 0; !(six && seven); ++seed) {
    const std::string data = RandomBytes(6, seed);
    const std::uint32_t crc = Crc(data);
    if ((crc < 0x100000 && !six) || (crc >= 0x100000 && crc < 0x1000000 && !seven)) {
      Write(data);
      char expected[16];
      // Sixteen characters leave room for up to eight digits plus the terminator.
      std::snprintf(expected, sizeof(expected), "%06x", crc);
      EXPECT_EQ(HashFile(path_, 31), expected);
      (crc < 0x100000 ? six : seven) = true;
    }
  }
}

TEST_F(HashFileTest, EmptyMissingAndBadType) {
  Write("");
  // An empty file has a CRC of 0, which yields empty text, yet type 23 still gives the digest of
  // no bytes.
  EXPECT_EQ(HashFile(path_, 31), "");
  EXPECT_EQ(HashFile(path_, 23), "d41d8cd98f00b204e9800998ecf8427e");
  Write("abc");
  EXPECT_EQ(HashFile(path_, 20), "");
  EXPECT_EQ(HashFile(path_, 32), "");
  // A missing path and a directory both give empty text, just as bad types do.
  EXPECT_EQ(HashFile(path_ + ".missing", 23), "");
  EXPECT_EQ(HashFile(fs::temp_directory_path().string(), 23), "");  // a directory
}

TEST_F(HashFileTest, SaysWhyAFileCouldNotBeRead) {
  Write("");
  const struct {
    std::string path;
    int type;
    int error;
  } cases[] = {
      {path_, 23, 0},  // an empty file is read, and has a digest
      {path_, 31, 0},  // its CRC is 0, which gives the empty text, but it was read
      {path_ + ".missing", 23, ENOENT},
      {path_ + ".missing", 31, ENOENT},
      {fs::temp_directory_path().string(), 23, EISDIR},
      {fs::temp_directory_path().string(), 31, EISDIR},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows whether HashFile wrote the error even when it succeeded; 0 means the
    // file was read, even when the text is empty.
    int error = -1;
    HashFile(c.path, c.type, &error);
    EXPECT_EQ(error, c.error) << c.path << " " << c.type;
  }
}

TEST(Base64Commands, RoundTripAndPadding) {
  // Lengths 1..49 cover all three remainders mod 3, so each padding form is exercised in a round
  // trip.
  for (std::size_t n = 1; n < 50; ++n) {
    const std::string data = RandomBytes(n, static_cast<unsigned>(n));
    EXPECT_EQ(Base64Decode(Base64Encode(data)), data);
  }
  // Four bytes make two three-byte groups, giving eight characters; the last group holds one byte,
  // so it ends in two '='.
  const std::string four = Base64Encode("abcd");
  EXPECT_EQ(four.size(), 8u);
  EXPECT_EQ(four.substr(6), "==");
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Decode(""), "");
  // "QUJ" is three characters, not a multiple of four, and decodes to empty.
  EXPECT_EQ(Base64Decode("QUJ"), "");
}

TEST(ZipBin, RoundTripsAndFormsTheContainer) {
  for (const std::size_t n : {1u, 2u, 100u, 70000u}) {
    const std::string data = RandomBytes(n, static_cast<unsigned>(n));
    const std::string container = ZipBin(data);
    ASSERT_GE(container.size(), 4u + 9u);
    const std::string stream = container.substr(4);
    const std::uint32_t crc = Crc(stream);
    // The container's first four bytes are the CRC-32 of the stream that follows, least
    // significant byte first.
    EXPECT_EQ(container.substr(0, 4),
              std::string({static_cast<char>(crc), static_cast<char>(crc >> 8),
                           static_cast<char>(crc >> 16), static_cast<char>(crc >> 24)}));
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);  // zlib header, default level
    EXPECT_EQ(UnzipBin(container), data);
  }
  // Four MiB of a single byte compress to a tiny container, so UnzipBin must let its output grow
  // far beyond the input size.
  const std::string big(1 << 22, 'z');  // inflates far beyond its container
  EXPECT_EQ(UnzipBin(ZipBin(big)), big);
  // Empty input gives an empty container, not a CRC followed by an empty stream.
  EXPECT_EQ(ZipBin(""), "");
}

// The stored CRC of a container, recomputed after the stream was changed.
std::string WithFreshCrc(std::string container) {
  // Recomputes over everything after the first four bytes, so the only damage left to catch is
  // damage inside the stream.
  const std::uint32_t crc = Crc(container.substr(4));
  for (int i = 0; i < 4; ++i) container[i] = static_cast<char>(crc >> (8 * i));
  return container;
}

TEST(UnzipBin, RejectsDamagedContainers) {
  const std::string container = ZipBin("The quick brown fox jumps over the lazy dog");
  // Flipping one bit of any stream byte breaks the stored CRC, and UnzipBin must return empty.
  for (std::size_t i = 4; i < container.size(); ++i) {
    std::string damaged = container;
    damaged[i] ^= 0x01;
    EXPECT_EQ(UnzipBin(damaged), "") << "byte " << i;
  }
  // A CRC with no stream behind it, and empty input, both give empty.
  EXPECT_EQ(UnzipBin(container.substr(0, 4)), "");
  EXPECT_EQ(UnzipBin(""), "");
  // A matching CRC over a damaged or truncated stream.
  std::string corrupt = container;
  // The byte right after the two-byte zlib header is changed and the CRC is rewritten, so
  // rejection must come from decompression itself.
  corrupt[6] ^= 0x55;
  EXPECT_EQ(UnzipBin(WithFreshCrc(corrupt)), "");
  // Cutting off three bytes truncates the stream's end; keeping seven bytes leaves a header plus a
  // single data byte.
  EXPECT_EQ(UnzipBin(WithFreshCrc(container.substr(0, container.size() - 3))), "");
  EXPECT_EQ(UnzipBin(WithFreshCrc(container.substr(0, 7))), "");
  // Three hundred junk streams of 5..64 bytes behind a valid CRC; the results are ignored, and the
  // run only has to finish.
  for (unsigned seed = 0; seed < 300; ++seed) {
    const std::string junk = WithFreshCrc("\0\0\0\0" + RandomBytes(5 + seed % 60, seed));
    UnzipBin(junk);  // must not crash or allocate without bound
    std::string header_ok = junk;
    // 0x78 0x9C forms a valid zlib header, so this junk gets past the header check and reaches the
    // compressed data.
    header_ok[4] = 0x78;
    header_ok[5] = static_cast<char>(0x9C);
    UnzipBin(WithFreshCrc(header_ok));
  }
}

}  // namespace
}  // namespace quillan::cryptolib
