// The crypto library as a support library: its record, notify function, the glue with its
// jump slots, the program's three-command record, the result helpers, and every command
// called through its entry with argument records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cryptolib/command_entries.h"
#include "cryptolib/command_numbers.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/crypto_library.h"
#include "cryptolib/glue.h"
#include "cryptolib/program_library_record.h"
#include "cryptolib/result_helpers.h"
#include "runtime/arg_record.h"
#include "runtime/heap.h"
#include "runtime/runtime_fixture.h"
#include "runtime/values.h"

namespace quillan::cryptolib {
namespace {

using runtime::ArgRecord;
using runtime::testing::Gbk;

// A byte-set block built by the test: {1, n, bytes}.
std::vector<std::uint8_t> ByteSet(std::string_view bytes) {
  // Layout: one 32-bit word holding 1 (one dimension), one holding the byte count, then the bytes,
  // all in host order; "abc" gives 11 bytes: 1,0,0,0,3,0,0,0,'a','b','c' on a little-endian host.
  std::vector<std::uint8_t> block(8 + bytes.size());
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(bytes.size())};
  std::memcpy(block.data(), header, 8);
  std::memcpy(block.data() + 8, bytes.data(), bytes.size());
  return block;
}

// Copies the bytes of a runtime byte-set block into a std::string; the block is not freed here.
std::string ResultBytes(const ArgRecord& r) { return std::string(BytesArgument(r.AsPointer())); }

// Connects the library through the glue for each test and shuts it down afterwards, with a
// runtime whose heap counts the result blocks.
class CryptoLibraryTest : public runtime::testing::RuntimeTest {
 protected:
  void SetUp() override {
    // Start-up carries the runtime callback and must answer 0 before any slot is used.
    ASSERT_EQ(GlueNotify(runtime::kNotifyStartup,
                         reinterpret_cast<std::intptr_t>(runtime::RuntimeCallbackEntry), 0),
              0);
    // The count is taken after start-up, so blocks allocated during start-up are not reported as
    // leaks.
    live_at_start_ = state_.heap.LiveBlocks();
  }
  void TearDown() override {
    // Every result block must have passed through TextResult or BytesResult, which free it;
    // shutdown answers -1.
    EXPECT_EQ(state_.heap.LiveBlocks(), live_at_start_) << "a result block leaked";
    EXPECT_EQ(GlueNotify(runtime::kNotifyShutdown, 0, 0), -1);
  }

  // Calls command `number` through its jump slot, as compiled code would.
  ArgRecord Call(int number, std::vector<ArgRecord> args) {
    ArgRecord result;
    // The slot is indexed by command number; the entry writes its result through the first pointer
    // and receives the argument count as int32.
    JumpSlots()[number](&result, static_cast<std::int32_t>(args.size()), args.data());
    return result;
  }
  // Checks the tag, copies the text, then frees the block, so each text result must pass through
  // here exactly once to keep the leak count balanced.
  std::string TextResult(const ArgRecord& r) {
    EXPECT_EQ(r.tag, runtime::kTagText);
    std::string text(runtime::TextView(r.AsText()));
    runtime::Free(r.AsPointer());
    return text;
  }
  std::string BytesResult(const ArgRecord& r) {
    EXPECT_EQ(r.tag, runtime::kTagBytes);
    std::string bytes = ResultBytes(r);
    runtime::Free(r.AsPointer());
    return bytes;
  }
  static bool BoolResult(const ArgRecord& r) {
    EXPECT_EQ(r.tag, runtime::kTagBool);
    // A boolean result holds 0 or all ones in its low word; any other value fails the check.
    EXPECT_TRUE(r.low == 0 || r.low == 0xFFFFFFFFu);
    return r.low == 0xFFFFFFFFu;
  }

  std::int64_t live_at_start_ = 0;
};

TEST_F(CryptoLibraryTest, GlueFillsTheJumpSlotsFromTheLibraryTable) {
  const runtime::LibraryRecord& record = GetLibraryRecord();
  ASSERT_EQ(record.command_count, 18);
  // After start-up, all 18 slots hold the same entries as the record's command table and
  // kCommandEntries.
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(JumpSlots()[i], record.commands[i]) << i;
    EXPECT_EQ(JumpSlots()[i], kCommandEntries[i]) << i;
  }
  EXPECT_EQ(TextResult(Call(command::kHashBin,
                            {ArgRecord::Bytes(ByteSet("abc").data()), ArgRecord::Int(23)})),
            "900150983cd24fb0d6963f7d28e17f72");
  const std::vector<std::uint8_t> data = ByteSet("abc");
  const std::string text =
      TextResult(Call(command::kEncodeBin,
                      {ArgRecord::Bytes(data.data()), ArgRecord::Text("pw"), ArgRecord::Int(1)}));
  EXPECT_EQ(text, EncodeBin("abc", "pw", 1));
  EXPECT_EQ(BytesResult(Call(command::kDecodeBin, {ArgRecord::Text(text.c_str()),
                                                   ArgRecord::Text("pw"), ArgRecord::Int(1)})),
            "abc");
  // An unknown notification code answers -1 and leaves the library initialised.
  EXPECT_EQ(GlueNotify(7, 0, 0), -1);
  EXPECT_TRUE(LibraryInitialised());
}

// Runs without the fixture, so the library starts uninitialised; code 1 answers 0, while codes 6
// and 2 answer -1.
TEST(CryptoLibraryGlue, ShutdownFinalisesAndNotifyAnswers) {
  EXPECT_EQ(LibraryNotify(1, 0, 0), 0);
  EXPECT_EQ(LibraryNotify(6, 0, 0), -1);
  EXPECT_EQ(LibraryNotify(2, 0, 0), -1);
  EXPECT_EQ(GlueNotify(1, 0, 0), 0);
  EXPECT_TRUE(LibraryInitialised());
  EXPECT_NE(JumpSlots()[command::kEncodeBin], nullptr);
  // Glue shutdown finalises the library, clears the jump slots and drops the kept callback.
  EXPECT_EQ(GlueNotify(6, 0, 0), -1);
  EXPECT_FALSE(LibraryInitialised());
  EXPECT_EQ(JumpSlots()[command::kEncodeBin], nullptr);
  EXPECT_EQ(KeptCallback(), nullptr);
}

// The glue brings the library up on whatever notification comes first, and finalises it after
// the shutdown that ends the last start-up it saw (several runtimes may share the library).
TEST(CryptoLibraryGlue, EachStartUpIsCountedWhateverNotificationCameFirst) {
  // Only a code-1 step passes this callback; every other step passes 0.
  const auto callback = reinterpret_cast<std::intptr_t>(runtime::RuntimeCallbackEntry);
  struct Step {
    std::int32_t code;
    std::int32_t answer;
    bool initialised_after;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"start-up, shutdown", {{1, 0, true}, {6, -1, false}}},
      {"a stray notice first", {{3, -1, true}, {1, 0, true}, {6, -1, false}}},
      {"a stray notice, then shutdown alone", {{2, -1, true}, {6, -1, false}}},
      {"shutdown first", {{6, -1, false}}},
      {"two runtimes", {{1, 0, true}, {1, 0, true}, {6, -1, true}, {6, -1, false}}},
      {"two runtimes after a stray notice",
       {{7, -1, true}, {1, 0, true}, {1, 0, true}, {6, -1, true}, {6, -1, false}}},
      {"connected afresh", {{1, 0, true}, {6, -1, false}, {1, 0, true}, {6, -1, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a library that is not yet initialised, which the loop after the steps
    // guarantees.
    ASSERT_FALSE(LibraryInitialised());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(GlueNotify(step.code, step.code == 1 ? callback : 0, 0), step.answer);
      EXPECT_EQ(LibraryInitialised(), step.initialised_after);
      // The kHashBin slot is filled exactly when the library is initialised, so it tracks
      // step.initialised_after.
      EXPECT_EQ(JumpSlots()[command::kHashBin] != nullptr, step.initialised_after);
    }
    // Whatever the case left behind would spoil the next one.
    while (LibraryInitialised()) GlueNotify(6, 0, 0);
  }
}

// The program record's own notify is GlueNotify, and its three stubs must reach hashbin, encodebin
// and decodebin through the same jump slots that the fixture's start-up filled.
TEST_F(CryptoLibraryTest, ProgramRecordStubsJumpThroughSlots10And4And5) {
  const runtime::LibraryRecord& program = CryptoProgramLibraryRecord();
  EXPECT_EQ(program.format, runtime::kLibraryFormat);
  ASSERT_EQ(program.command_count, 3);
  EXPECT_EQ(program.notify, GlueNotify);
  ArgRecord result;
  std::vector<std::uint8_t> data = ByteSet("abc");
  ArgRecord hash_args[] = {ArgRecord::Bytes(data.data()), ArgRecord::Int(26)};
  // Type 26 on "abc"; the text is checked against the same digest that HashBin gives for type 26.
  program.commands[kProgramHashBin](&result, 2, hash_args);
  EXPECT_EQ(TextResult(result), "a9993e364706816aba3e25717850c26c9cd0d89d");
  ArgRecord encode_args[] = {ArgRecord::Bytes(data.data()), ArgRecord::Text("k"),
                             ArgRecord::Int(16)};
  // Encoding with algorithm 16 must match EncodeBin exactly, and decoding that text gives "abc"
  // back.
  program.commands[kProgramEncodeBin](&result, 3, encode_args);
  const std::string text = TextResult(result);
  EXPECT_EQ(text, EncodeBin("abc", "k", 16));
  ArgRecord decode_args[] = {ArgRecord::Text(text.c_str()), ArgRecord::Text("k"),
                             ArgRecord::Int(16)};
  program.commands[kProgramDecodeBin](&result, 3, decode_args);
  EXPECT_EQ(BytesResult(result), "abc");
}

TEST_F(CryptoLibraryTest, RecordDescribesTheLibrary) {
  const runtime::LibraryRecord& r = GetLibraryRecord();
  // The record's fixed header values, which must match exactly.
  EXPECT_EQ(r.format, 0x01312D65u);
  EXPECT_EQ(r.version_major, 1u);
  EXPECT_EQ(r.version_minor, 0u);
  EXPECT_EQ(r.build, 3u);
  EXPECT_EQ(r.first_version[0], 3u);
  EXPECT_EQ(r.first_version[1], 0u);
  EXPECT_EQ(r.second_version[0], 3u);
  EXPECT_EQ(r.second_version[1], 0u);
  EXPECT_EQ(r.marker, 1u);
  EXPECT_EQ(r.state_flags, 0u);
  EXPECT_EQ(r.data_type_count, 0);
  EXPECT_EQ(r.data_types, nullptr);
  EXPECT_EQ(r.category_count, 7);
  EXPECT_EQ(r.command_count, 18);
  EXPECT_EQ(r.constant_count, 31);
  EXPECT_EQ(r.notify, LibraryNotify);
  // The descriptive texts are ours to choose, but present: identifier (36 characters), display
  // name, description, author, contact and remark; the other descriptive words are absent.
  EXPECT_EQ(std::strlen(r.identifier), 36u);
  // Index 0 is the author, 5 the contact and 7 the remark; each must be present and non-empty.
  for (const char* text : {r.display_name, r.explanation, r.descriptive[0], r.descriptive[5],
                           r.descriptive[7]}) {
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::strlen(text), 0u);
  }
  for (int word : {1, 2, 3, 4, 6}) EXPECT_EQ(r.descriptive[word], nullptr) << 13 + word;
}

// Every text the library's record carries: the seven categories, each command's names,
// description, category, result and arguments (names, explanations, types, flags), the two
// constant lists and the 31 constants.
TEST_F(CryptoLibraryTest, EveryTextOfTheRecordIsTheLibrarysOwn) {
  const runtime::LibraryRecord& r = GetLibraryRecord();

  // The categories are seven zero-terminated texts one after the other, numbered from 1.
  const std::vector<std::string> categories = {
      "0000内存相关",   "0000数值相关",     "0000加解密相关", "0000取数据摘要相关",
      "0000BASE64相关", "0000压缩解压相关", "0000rsa相关"};
  ASSERT_EQ(r.category_count, static_cast<std::int32_t>(categories.size()));
  // The categories are packed back to back, so each step moves past a text and its terminator to
  // reach the next one.
  const char* category = r.categories;
  for (const std::string& expected : categories) {
    EXPECT_EQ(std::string(category), Gbk(expected));
    category += std::strlen(category) + 1;
  }

  // Constants 1..20 are the algorithms and 21..31 the digest types; these lists are appended to
  // the descriptions of the commands that take them.
  const std::string algorithms = Gbk(
      "#加解密_Blowfish 值：1,#加解密_Cast128 值：2,#加解密_Cast256 值：3,#加解密_DES  值：4,"
      "#加解密_3DES  值：5,#加解密_Ice  值：6,#加解密_ThinIce  值：7,#加解密_Ice2  值：8,"
      "#加解密_IDEA 值：9,#加解密_MARS  值：10,#加解密_Misty1  值：11,#加解密_RC2  值：12,"
      "#加解密_RC4  值：13,#加解密_RC5  值：14,#加解密_RC6  值：15,"
      "#加解密_Rijndael_AES 值：16,#加解密_Serpent  值：17,#加解密_TEA  值：18,"
      "#加解密_Twofish  值：19,#加解密_gost  值：20.");
  const std::string digests = Gbk(
      "#取摘要_Haval 值：21,#取摘要_MD4 值：22,#取摘要_MD5  值：23,#取摘要_RipeMD128 值：24,"
      "#取摘要_RipeMD160 值：25,#取摘要_SHA1  值：26,#取摘要_SHA256 值：27,"
      "#取摘要_SHA384 值：28,#取摘要_SHA512  值：29,#取摘要_Tiger 值：30,#取摘要_CRC32 值：31");
  EXPECT_EQ(std::string(AlgorithmListText()), algorithms);
  EXPECT_EQ(std::string(DigestListText()), digests);

  constexpr runtime::TypeTag kInt = runtime::kTagInt;
  constexpr runtime::TypeTag kText = runtime::kTagText;
  constexpr runtime::TypeTag kBytes = runtime::kTagBytes;
  constexpr runtime::TypeTag kBool = runtime::kTagBool;
  // The tag carried by the argument of both address commands, with flag 0x10.
  constexpr runtime::TypeTag kAny = 0x80000000;
  struct Argument {
    const char* name;
    const char* explanation;  // null: none
    runtime::TypeTag tag;
    std::uint32_t flags;
  };
  // Chooses which constants list is appended to a command's description.
  enum List { kNoList, kAlgorithms, kDigests };
  struct Command {
    const char* name;
    const char* english;
    int category;
    runtime::TypeTag result;
    const char* description;
    List list;
    std::vector<Argument> arguments;
  };
  const char* const kHex = "为十六进制数值文本";
  const char* const kLongNumbers = "不支持小数形式，太长慢噢。附带产品！哈～～";
  // Listed in command-number order, so entry i must match description i.
  const Command commands[] = {
      {"取变量数据地址_", "GetdataAdd", 1, kInt, "返回指定变量或数组的内存数据地址。", kNoList,
       {{"欲取其内存地址的变量或数组", "如果数组中没有数据，得到的地址是没用的。哈～～", kAny,
         0x10}}},
      {"取变量地址_", "Getadd", 1, kInt, "返回指定变量或数组的内存地址。", kNoList,
       {{"欲取其内存地址的变量或数组", "得到变量或数组的内存地址，不是数据地址噢。", kAny,
         0x10}}},
      {"循环左移位", "rol", 2, kInt,
       "把一个整数值的各个二进制位（bit）依次向左循环移动指定位数后返回。", kNoList,
       {{"欲循环左移位的整数", nullptr, kInt, 0}, {"左移的位数", nullptr, kInt, 0}}},
      {"循环右移位", "ror", 2, kInt,
       "把一个整数值的各个二进制位（bit）依次向右循环移动指定位数后返回。", kNoList,
       {{"欲循环右移位的整数", nullptr, kInt, 0}, {"右移的位数", nullptr, kInt, 0}}},
      {"数据加密", "encodebin", 3, kText,
       "对字节集进行相应算法方式加密，返回经base64变换后的文本。失败返回空文本！加密算法常量为：",
       kAlgorithms,
       {{"欲进行加密的字节集", nullptr, kBytes, 0},
        {"密码", nullptr, kText, 0},
        {"算法", nullptr, kInt, 0}}},
      {"数据解密", "decodebin", 3, kBytes,
       "对［数据加密］返回的经base64变换后的文本进行相应算法解密，返回原字节集。"
       "失败返回空字节集！加密算法常量为：",
       kAlgorithms,
       {{"欲进行解密的文本", nullptr, kText, 0},
        {"密码", nullptr, kText, 0},
        {"算法", nullptr, kInt, 0}}},
      {"BASE64编码", "base64encode", 5, kText, "对字节集进行编码，返回编码后文本。失败返回空文本！",
       kNoList, {{"欲编码的字节集", nullptr, kBytes, 0}}},
      {"BASE64解码", "base64decode", 5, kBytes,
       "对［BASE64编码］返回文本进行解码，返回原字节集。失败返回空字节集！", kNoList,
       {{"欲解码的文本", nullptr, kText, 0}}},
      {"文件加密", "encodefile", 3, kBool, "对文件进行相应算法加密，失败返回-假。加密算法常量为：",
       kAlgorithms,
       {{"欲加密的全路径文件名", nullptr, kText, 0},
        {"加密后保存的全路径文件名", nullptr, kText, 0},
        {"密码", nullptr, kText, 0},
        {"算法", nullptr, kInt, 0}}},
      {"文件解密", "decodefile", 3, kBool, "对文件进行相应算法解密，失败返回-假。加密算法常量为：",
       kAlgorithms,
       {{"欲解密的全路径文件名", nullptr, kText, 0},
        {"解密后保存的全路径文件名", nullptr, kText, 0},
        {"密码", nullptr, kText, 0},
        {"算法", nullptr, kInt, 0}}},
      {"数据取摘要", "hashbin", 4, kText,
       "对字节集进行相应hash计算，返回计算值。失败返回空文本！取摘要类型常量为：", kDigests,
       {{"欲取摘要的字节集", nullptr, kBytes, 0}, {"算法", nullptr, kInt, 0}}},
      {"文件取摘要", "hashfile", 4, kText,
       "对文件进行相应hash计算，返回计算值。失败返回空文本！取摘要类型常量为：", kDigests,
       {{"欲取摘要的全路径文件名", nullptr, kText, 0}, {"算法", nullptr, kInt, 0}}},
      {"数据压缩", "zipbin", 6, kBytes, "对字节集进行压缩处理！", kNoList,
       {{"欲进行压缩的字节集", nullptr, kBytes, 0}}},
      {"数据解压", "unzipbin", 6, kBytes,
       "对经［数据压缩］处理后的字节集进行解压缩处理！失败返回空字节集！", kNoList,
       {{"欲进行解压缩的字节集", nullptr, kBytes, 0}}},
      {"数字签名_", "rsaen", 7, kText,
       "使用RSA非对称密钥算法对指定字节集数据进行签署，返回签署后的结果文本。", kNoList,
       {{"待签署字节集数据", nullptr, kBytes, 0},
        {"签署者私钥文本", kHex, kText, 0},
        {"签署者公共模数", kHex, kText, 0}}},
      {"签名验证_", "rsade", 7, kBool,
       "使用指定公钥和签署结果文本对被签署字节集数据进行验证，如验证通过则说明该字节集数据必定是"
       "此公钥拥有者（即签署者）所认可的，且签署后未经任何篡改。验证通过返回真，否则返回假。",
       kNoList,
       {{"待签署字节集数据", nullptr, kBytes, 0},
        {"签署结果文本", "必须为“数字签名_”命令所返回的结果", kText, 0},
        {"签署者公钥文本", kHex, kText, 0},
        {"签署者公共模数", kHex, kText, 0}}},
      {"int2hex", "int2hex", 2, kText,
       "用于将任意长十进制数转为十六进制数，不支持小数形式。太长的话可能慢噢。:)~~", kNoList,
       {{"欲取转换的十进制数文本", kLongNumbers, kText, 0}}},
      {"hex2int", "hex2int", 2, kText,
       "用于将任意长十六进制数转为十进制数，不支持小数形式。太长的话可能慢噢。:)~~", kNoList,
       {{"欲取转换的十六进制数文本", kLongNumbers, kText, 0}}},
  };
  ASSERT_EQ(r.command_count, static_cast<std::int32_t>(std::size(commands)));
  // The record holds its descriptions untyped; they are read as an array of CommandDescription.
  const auto* descriptions = static_cast<const CommandDescription*>(r.command_descriptions);
  for (int i = 0; i < r.command_count; ++i) {
    SCOPED_TRACE(i);
    const Command& expected = commands[i];
    const CommandDescription& c = descriptions[i];
    EXPECT_EQ(std::string(c.name), Gbk(expected.name));
    EXPECT_STREQ(c.english_name, expected.english);
    // For example, encodebin's expected description is its own text followed by the algorithm
    // list, while rol gets nothing appended.
    const std::string list = expected.list == kAlgorithms ? algorithms
                             : expected.list == kDigests  ? digests
                                                          : "";
    EXPECT_EQ(std::string(c.description), Gbk(expected.description) + list);
    EXPECT_EQ(c.category, expected.category);
    EXPECT_EQ(c.state_flags, 0);
    EXPECT_EQ(c.result, expected.result);
    EXPECT_EQ(c.marker, 3);
    ASSERT_EQ(c.argument_count, static_cast<std::int32_t>(expected.arguments.size()));
    for (std::size_t k = 0; k < expected.arguments.size(); ++k) {
      SCOPED_TRACE(k);
      const Argument& a = expected.arguments[k];
      const ArgumentDescription& d = c.arguments[k];
      EXPECT_EQ(std::string(d.name), Gbk(a.name));
      // Arguments with no explanation must have a null pointer, not an empty text.
      if (a.explanation == nullptr) {
        EXPECT_EQ(d.explanation, nullptr);
      } else {
        ASSERT_NE(d.explanation, nullptr);
        EXPECT_EQ(std::string(d.explanation), Gbk(a.explanation));
      }
      EXPECT_EQ(d.tag, a.tag);
      EXPECT_EQ(d.default_value, 0);
      EXPECT_EQ(d.flags, a.flags);
    }
  }

  // Listed in value order: Blowfish is 1 and CRC32 is 31, matching the two lists above.
  const char* const constants[31][2] = {
      {"加解密_Blowfish", "Blowfish"},   {"加解密_Cast128", "Cast128"},
      {"加解密_Cast256", "Cast256"},     {"加解密_DES", "DES"},
      {"加解密_3DES", "_3DES"},          {"加解密_Ice", "Ice"},
      {"加解密_ThinIce", "ThinIce"},     {"加解密_Ice2", "Ice2"},
      {"加解密_IDEA", "IDEA"},           {"加解密_MARS", "MARS"},
      {"加解密_Misty1", "Misty1"},       {"加解密_RC2", "RC2"},
      {"加解密_RC4", "RC4"},             {"加解密_RC5", "RC5"},
      {"加解密_RC6", "RC6"},             {"加解密_Rijndael_AES", "Rijndael_AES"},
      {"加解密_Serpent", "Serpent"},     {"加解密_TEA", "TEA"},
      {"加解密_Twofish", "Twofish"},     {"加解密_gost", "gost"},
      {"取摘要_Haval", "Haval"},         {"取摘要_MD4", "MD4"},
      {"取摘要_MD5", "MD5"},             {"取摘要_RipeMD128", "RipeMD128"},
      {"取摘要_RipeMD160", "RipeMD160"}, {"取摘要_SHA1", "SHA1"},
      {"取摘要_SHA256", "SHA256"},       {"取摘要_SHA384", "SHA384"},
      {"取摘要_SHA512", "SHA512"},       {"取摘要_Tiger", "Tiger"},
      {"取摘要_CRC32", "CRC32"},
  };
  ASSERT_EQ(r.constant_count, 31);
  const auto* entries = static_cast<const ConstantEntry*>(r.constants);
  for (int i = 0; i < 31; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(std::string(entries[i].name), Gbk(constants[i][0]));
    EXPECT_STREQ(entries[i].english_name, constants[i][1]);
    EXPECT_EQ(entries[i].explanation, nullptr);
    EXPECT_EQ(entries[i].marker, 1);
    EXPECT_EQ(entries[i].kind, 1);
    EXPECT_EQ(entries[i].text, nullptr);
    EXPECT_EQ(entries[i].value, i + 1);
  }
}

TEST_F(CryptoLibraryTest, ResultHelpersBuildRuntimeBlocks) {
  // Empty text and zero bytes give a null result instead of an allocated block, so there is
  // nothing to free.
  EXPECT_EQ(MakeTextResult(""), nullptr);
  EXPECT_EQ(MakeBytesResult(nullptr, 0), nullptr);
  char* one = MakeTextResult("x");
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(one, "x");
  runtime::Free(one);
  void* bytes = MakeBytesResult(std::string_view("\x01\x02\x03", 3));
  ASSERT_NE(bytes, nullptr);
  // The byte block has ByteSet's layout: dimension count 1, byte count 3, then the bytes.
  const std::uint8_t expected[] = {1, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
  runtime::Free(bytes);

  const std::uint32_t no_dimension[] = {0, 0xAAAAAAAA};
  // With no dimensions the element count is the empty product, 1, yet BytesArgument still gives
  // empty.
  EXPECT_EQ(ReadBytesArgument(no_dimension).count, 1u);
  EXPECT_EQ(BytesArgument(no_dimension), "");
  // Two dimensions, 2 and 3, give 6 bytes, which start after the three header words; the
  // little-endian words hold bytes 1..6.
  const std::uint32_t two_by_three[] = {2, 2, 3, 0x04030201, 0x00000605};
  const ArrayData a = ReadBytesArgument(two_by_three);
  EXPECT_EQ(a.count, 6u);
  EXPECT_EQ(a.data, reinterpret_cast<const std::uint8_t*>(&two_by_three[3]));
  EXPECT_EQ(BytesArgument(nullptr), "");
}

TEST_F(CryptoLibraryTest, MemoryCommandsFollowTheTypeTag) {
  std::int32_t integer = 5;
  void* null_bytes = nullptr;
  std::vector<std::uint8_t> block = ByteSet("xyz");
  void* bytes = block.data();
  const char* text = "hello";
  const char* null_text = nullptr;
  // One dimension of size 2, so the elements 7 and 8 start at index 2.
  std::uint32_t int_array[] = {1, 2, 7, 8};  // one dimension of 2
  void* array = int_array;
  std::uint32_t empty_array_block[] = {1, 0};
  void* empty_array = empty_array_block;
  // Holds a raw value, not a pointer to a block; with tag 0x40000001 the data command returns it
  // as is.
  std::uintptr_t declared_array = 0x1234;

  auto address = [](const void* p) { return reinterpret_cast<std::uint64_t>(p); };
  const runtime::TypeTag int_array_tag = runtime::kTagInt | runtime::kTagArrayFlag;
  const struct {
    const void* variable;
    runtime::TypeTag tag;
    std::uint64_t data;
    std::uint64_t variable_address;
  } cases[] = {
      {&integer, runtime::kTagInt, address(&integer), address(&integer)},
      {&null_bytes, runtime::kTagBytes, 0, address(&null_bytes)},
      {&bytes, runtime::kTagBytes, address(block.data() + 8), address(&bytes)},
      {&text, runtime::kTagText, address(text), address(&text)},
      {&null_text, runtime::kTagText, 0, address(&null_text)},
      {&array, int_array_tag, address(&int_array[2]), address(&array)},
      {&empty_array, int_array_tag, 0, address(&empty_array)},
      {&integer, 0x80000000, 0, 0},
      {&declared_array, 0x40000001, 0x1234, address(&declared_array)},
      {&declared_array, 0x00010001, 0, 0},
  };
  // Per case, GetdataAdd returns the data address and Getadd the variable's own address; null
  // blocks and empty arrays give data 0, and tags 0x80000000 and 0x00010001 give 0 for both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const ArgRecord arg = ArgRecord::Pointer(c.variable, c.tag);
    const ArgRecord data = Call(command::kGetdataAdd, {arg});
    EXPECT_EQ(data.tag, runtime::kTagInt);
    EXPECT_EQ(data.Value(), c.data);
    EXPECT_EQ(Call(command::kGetadd, {arg}).Value(), c.variable_address);
  }
}

TEST_F(CryptoLibraryTest, EveryCommandThroughItsEntry) {
  // Rotating 0x80000001 left by 1 wraps the top bit into bit 0 and moves bit 0 to bit 1, giving 3.
  EXPECT_EQ(static_cast<std::uint32_t>(
                Call(command::kRol,
                     {ArgRecord::Int(static_cast<std::int32_t>(0x80000001)), ArgRecord::Int(1)})
                    .AsInt()),
            3u);
  // Rotating 1 right by 33 gives 0x80000000, the same as a rotation by 1, so the count acts as 33
  // mod 32.
  EXPECT_EQ(static_cast<std::uint32_t>(
                Call(command::kRor, {ArgRecord::Int(1), ArgRecord::Int(33)}).AsInt()),
            0x80000000u);

  const std::vector<std::uint8_t> data = ByteSet("some bytes");
  const ArgRecord data_arg = ArgRecord::Bytes(data.data());
  const std::string b64 = TextResult(Call(command::kBase64Encode, {data_arg}));
  EXPECT_EQ(b64, Base64Encode("some bytes"));
  EXPECT_EQ(BytesResult(Call(command::kBase64Decode, {ArgRecord::Text(b64.c_str())})),
            "some bytes");

  // The zip result is plain bytes, so it must be wrapped in a byte-set block again before unzipbin
  // can take it.
  const std::string container = BytesResult(Call(command::kZipBin, {data_arg}));
  EXPECT_EQ(container, ZipBin("some bytes"));
  const std::vector<std::uint8_t> container_block = ByteSet(container);
  EXPECT_EQ(BytesResult(Call(command::kUnzipBin, {ArgRecord::Bytes(container_block.data())})),
            "some bytes");

  // 256 is 0x100; the output is padded to an even digit count, giving "0100". The reverse
  // direction turns "ff" into 255.
  EXPECT_EQ(TextResult(Call(command::kInt2Hex, {ArgRecord::Text("256")})), "0100");
  EXPECT_EQ(TextResult(Call(command::kHex2Int, {ArgRecord::Text("ff")})), "255");
  // A signature made with exponent "1" and modulus C5 (197) must equal RsaSign's and verify with
  // the same key, while the signature "00" must fail.
  const std::string signature =
      TextResult(Call(command::kRsaEn, {data_arg, ArgRecord::Text("1"), ArgRecord::Text("C5")}));
  EXPECT_EQ(signature, RsaSign("some bytes", "1", "C5"));
  EXPECT_TRUE(BoolResult(Call(command::kRsaDe, {data_arg, ArgRecord::Text(signature.c_str()),
                                                ArgRecord::Text("1"), ArgRecord::Text("C5")})));
  EXPECT_FALSE(BoolResult(Call(command::kRsaDe, {data_arg, ArgRecord::Text("00"),
                                                 ArgRecord::Text("1"), ArgRecord::Text("C5")})));

  const std::string dir = ::testing::TempDir();
  const std::string plain = dir + "/cryptolib_entry_plain";
  const std::string encrypted = dir + "/cryptolib_entry_enc";
  const std::string decrypted = dir + "/cryptolib_entry_dec";
  FILE* f = std::fopen(plain.c_str(), "wb");
  std::fputs("file content", f);
  std::fclose(f);
  // Encrypts and decrypts with algorithm 2, then compares the decrypted file's CRC with the CRC of
  // the original text.
  EXPECT_TRUE(BoolResult(Call(command::kEncodeFile,
                              {ArgRecord::Text(plain.c_str()), ArgRecord::Text(encrypted.c_str()),
                               ArgRecord::Text("pw"), ArgRecord::Int(2)})));
  EXPECT_TRUE(BoolResult(Call(
      command::kDecodeFile, {ArgRecord::Text(encrypted.c_str()), ArgRecord::Text(decrypted.c_str()),
                             ArgRecord::Text("pw"), ArgRecord::Int(2)})));
  EXPECT_EQ(TextResult(
                Call(command::kHashFile, {ArgRecord::Text(decrypted.c_str()), ArgRecord::Int(31)})),
            HashBin("file content", 31));
  // 21 is a digest constant, not an algorithm, so encodefile returns false.
  EXPECT_FALSE(BoolResult(Call(command::kEncodeFile,
                               {ArgRecord::Text(plain.c_str()), ArgRecord::Text(encrypted.c_str()),
                                ArgRecord::Text("pw"), ArgRecord::Int(21)})));
  std::remove(plain.c_str());
  std::remove(encrypted.c_str());
  std::remove(decrypted.c_str());
}

TEST_F(CryptoLibraryTest, EmptyAndNullArgumentsGiveEmptyResults) {
  const std::vector<std::uint8_t> empty = ByteSet("");
  const std::uint32_t no_dimension[] = {0};
  // An empty byte set, a block with no dimensions and a null pointer each count as empty input.
  const void* blocks[] = {empty.data(), no_dimension, nullptr};
  for (const void* block : blocks) {
    const ArgRecord arg = ArgRecord::Bytes(block);
    for (const ArgRecord& r :
         {Call(command::kEncodeBin, {arg, ArgRecord::Text("pw"), ArgRecord::Int(1)}),
          Call(command::kBase64Encode, {arg}), Call(command::kHashBin, {arg, ArgRecord::Int(23)}),
          Call(command::kRsaEn, {arg, ArgRecord::Text("3"), ArgRecord::Text("C5")})}) {
      // An empty result is a null pointer that still carries its text or bytes tag.
      EXPECT_EQ(r.AsPointer(), nullptr);
      EXPECT_EQ(r.tag, runtime::kTagText);
    }
    for (const ArgRecord& r : {Call(command::kZipBin, {arg}), Call(command::kUnzipBin, {arg})}) {
      EXPECT_EQ(r.AsPointer(), nullptr);
      EXPECT_EQ(r.tag, runtime::kTagBytes);
    }
  }
  const ArgRecord null_text = ArgRecord::Text(nullptr);
  EXPECT_EQ(Call(command::kDecodeBin, {null_text, null_text, ArgRecord::Int(1)}).AsPointer(),
            nullptr);
  EXPECT_EQ(Call(command::kBase64Decode, {null_text}).AsPointer(), nullptr);
  EXPECT_EQ(Call(command::kInt2Hex, {null_text}).AsPointer(), nullptr);
  EXPECT_EQ(Call(command::kHex2Int, {null_text}).AsPointer(), nullptr);
  // Null paths make encodefile return false rather than fail on the null pointers.
  EXPECT_FALSE(
      BoolResult(Call(command::kEncodeFile, {null_text, null_text, null_text, ArgRecord::Int(1)})));
}

TEST_F(CryptoLibraryTest, DecodingCommandsSurviveRandomInput) {
  std::uint32_t seed = 99;
  // A fixed linear congruential generator seeded with 99, so every run sees the same 300 inputs.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 300; ++i) {
    std::string junk(next() % 80, '\0');
    // Each byte is the top byte of one draw; lengths range from 0 to 79.
    for (char& c : junk) c = static_cast<char>(next() >> 24);
    const std::vector<std::uint8_t> block = ByteSet(junk);
    std::string text = junk;
    // Text arguments end at their first NUL, so NULs become 'A' and the text version keeps the
    // junk's full length.
    std::replace(text.begin(), text.end(), '\0', 'A');
    const ArgRecord t = ArgRecord::Text(text.c_str());
    const int algorithm = 1 + i % 20;
    // Each entry must give the same result as the C++ function on the same input, and freeing
    // every block lets TearDown's leak check cover the failure paths too.
    EXPECT_EQ(BytesResult(
                  Call(command::kDecodeBin, {t, ArgRecord::Text("pw"), ArgRecord::Int(algorithm)})),
              DecodeBin(text, "pw", algorithm));
    EXPECT_EQ(BytesResult(Call(command::kBase64Decode, {t})), Base64Decode(text));
    EXPECT_EQ(BytesResult(Call(command::kUnzipBin, {ArgRecord::Bytes(block.data())})),
              UnzipBin(junk));
    EXPECT_EQ(TextResult(Call(command::kHex2Int, {t})), Hex2Int(text));
    EXPECT_EQ(BoolResult(Call(command::kRsaDe, {ArgRecord::Bytes(block.data()), t, t, t})),
              RsaVerify(junk, text, text, text));
  }
}

}  // namespace
}  // namespace quillan::cryptolib
