// The streaming commands give exactly the bytes of the whole-input library commands, at every
// length around the pieces they read, from inputs that come in odd-sized reads, from inputs
// that can and cannot go back; and they fail cleanly half-way.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/stream_commands.h"
#include "cryptolib/crypto_api.h"
#include "platform/charset.h"
#include "string_io.h"

namespace quillan::cli {
namespace {

using testing::StringIo;

std::string RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A Base64-like text that works the lenient decoder's rules hard: characters outside the
// alphabet (which keep the value of the group before), padding in the middle, line breaks.
std::string RandomLenientText(std::size_t n, std::uint32_t seed) {
  static const std::string kCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
      "====\r\n!* -_.";
  std::mt19937 random(seed);
  std::string text(n, '\0');
  for (char& c : text) c = kCharacters[random() % kCharacters.size()];
  return text;
}

struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
  bool discarded;
};

// Runs args over input; reads give at most read_piece bytes; the input can go back or not.
Outcome RunOn(const std::vector<std::string>& args, const std::string& input,
          std::size_t read_piece = std::string::npos, bool rewindable = true) {
  StringIo io(input);
  io.read_piece = read_piece;
  io.rewindable = rewindable;
  const int code = cli::Run(args, io);
  return {code, io.out, io.err, io.discarded};
}

// Lengths around the pieces the commands read, in bytes of data.
std::vector<std::size_t> DataLengths() {
  return {0, 1, 2, 3, 4, 1000, kEncodePiece - 1, kEncodePiece, kEncodePiece + 1,
          kEncodePiece + 2, 2 * kEncodePiece + 5};
}

TEST(StreamCommands, EncodeBinAndDecodeBinMatchTheWholeInputCommands) {
  const std::string key = "key text";
  const struct {
    const char* name;
    int number;
  } kAlgorithms[] = {{"aes", 16}, {"blowfish", 1}, {"rc4", 13}};
  std::uint32_t seed = 1;
  for (const auto& algorithm : kAlgorithms) {
    for (const std::size_t length : DataLengths()) {
      SCOPED_TRACE(std::string(algorithm.name) + " " + std::to_string(length));
      const std::string data = RandomBytes(length, seed++);
      const std::string expected_text = cryptolib::EncodeBin(data, key, algorithm.number);
      const Outcome encoded = RunOn({"encodebin", "-a", algorithm.name, "-k", key}, data, 65521);
      ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
      ASSERT_EQ(encoded.out, expected_text + "\n");
      for (const bool rewindable : {true, false}) {
        const Outcome decoded = RunOn({"decodebin", "-a", algorithm.name, "-k", key}, encoded.out,
                                  4093, rewindable);
        ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
        ASSERT_EQ(decoded.out, data);
      }
    }
  }
}

TEST(StreamCommands, Base64MatchesTheLenientDecoderOnAnyText) {
  std::uint32_t seed = 100;
  for (const std::size_t length : DataLengths()) {
    SCOPED_TRACE(length);
    const std::string data = RandomBytes(length, seed++);
    const Outcome encoded = RunOn({"base64"}, data, 1 << 16);
    ASSERT_EQ(encoded.exit_code, 0);
    ASSERT_EQ(encoded.out, cryptolib::Base64Encode(data) + "\n");
  }
  // Texts longer than a piece, ending at every remainder of a group, with and without raw
  // bytes outside ASCII (which raw passes to the decoder as characters outside the alphabet).
  for (std::size_t extra = 0; extra < 8; ++extra) {
    for (const char* charset : {"cp936", "raw"}) {
      SCOPED_TRACE(std::to_string(extra) + charset);
      std::string text = RandomLenientText(2 * kDecodePiece + extra, seed++);
      if (std::string(charset) == "raw") text[kDecodePiece + extra] = '\xB0';
      for (const bool rewindable : {true, false}) {
        const Outcome decoded =
            RunOn({"base64", "-d", "--charset", charset}, text, 3 << 16, rewindable);
        ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
        ASSERT_EQ(decoded.out, cryptolib::Base64Decode(text));
      }
    }
  }
}

TEST(StreamCommands, DecoderStateCrossesPieceBoundaries) {
  // The group before each boundary leaves padding in its last two positions; the group after
  // has only characters outside the alphabet, so it decodes to the carried values.
  std::string text;
  while (text.size() + 4 < kDecodePiece) text += "QUJD";
  text += "QU==";
  text += "!!!!*!*!QUJD";
  while (text.size() + 4 < 2 * kDecodePiece) text += "SGk=";
  text += "\n\n\n\n";
  for (const std::size_t read_piece : {std::size_t{1} << 20, std::size_t{4093}}) {
    const Outcome decoded = RunOn({"base64", "-d"}, text, read_piece, false);
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
    EXPECT_EQ(decoded.out, cryptolib::Base64Decode(text));
  }
}

TEST(StreamCommands, LongTextsThatMustBeConvertedOrRefusedGiveTheWholeInputResults) {
  const std::string base = cryptolib::Base64Encode(RandomBytes(kEncodePiece + 300, 7));
  // Characters outside ASCII under cp936 are converted first (one UTF-8 character becomes two
  // GBK bytes), which moves the groups: the result is the decoding of the converted text.
  std::string chinese = base;
  chinese.insert(kDecodePiece + 10, "中文");
  const Outcome converted = RunOn({"base64", "-d"}, chinese, 4096, false);
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(converted.out, cryptolib::Base64Decode(*platform::Utf8ToGbk(chinese)));

  // A NUL byte or a text that GBK cannot hold at the very end: refused, nothing written.
  for (const std::string& tail : {std::string(1, '\0'), std::string("\xFF")}) {
    for (const bool rewindable : {true, false}) {
      for (const char* command : {"base64", "decodebin"}) {
        std::vector<std::string> args = {command, "-d"};
        if (std::string(command) == "decodebin") args = {command, "-a", "aes", "-k", "k"};
        const Outcome refused = RunOn(args, base + tail, 4096, rewindable);
        EXPECT_EQ(refused.exit_code, 3) << refused.err;
        EXPECT_EQ(refused.out, "");
      }
    }
  }
}

TEST(StreamCommands, HashOfStandardInputMatchesHashBin) {
  std::uint32_t seed = 200;
  for (int type = 21; type <= 31; ++type) {
    for (const std::size_t length : {0, 1, 64, 1000, 300000}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(length));
      const std::string data = RandomBytes(length, seed++);
      const Outcome hashed = RunOn({"hash", "-t", std::to_string(type)}, data, 50000);
      ASSERT_EQ(hashed.exit_code, 0) << hashed.err;
      EXPECT_EQ(hashed.out, cryptolib::HashBin(data, type) + "\n");
    }
  }
}

TEST(StreamCommands, FailureHalfWayTakesBackTheOutputAndSaysSo) {
  const std::string data = RandomBytes(3 * kEncodePiece, 9);
  const std::string text = cryptolib::Base64Encode(data);
  const struct {
    std::vector<std::string> args;
    const std::string& input;
  } kCases[] = {
      {{"encodebin", "-a", "aes", "-k", "k"}, data},
      {{"base64"}, data},
      {{"base64", "-d"}, text},
      {{"decodebin", "-a", "des", "-k", "k"}, text},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    StringIo full_disk(c.input);
    full_disk.output_room = kEncodePiece;
    EXPECT_EQ(cli::Run(c.args, full_disk), kExitFalse);
    EXPECT_TRUE(full_disk.discarded);
    EXPECT_NE(full_disk.err.find("cannot write"), std::string::npos) << full_disk.err;

    StringIo broken_input(c.input);
    broken_input.fail_read_at = 2 * kEncodePiece;
    EXPECT_EQ(cli::Run(c.args, broken_input), kExitFalse);
    EXPECT_NE(broken_input.err.find("cannot read"), std::string::npos) << broken_input.err;
  }
}

}  // namespace
}  // namespace quillan::cli
