// The crypto library as a support library: its record, notify function, the glue with its
// jump slots, the program's three-command record, the result helpers, and every command
// called through its entry with argument records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
  std::vector<std::uint8_t> block(8 + bytes.size());
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(bytes.size())};
  std::memcpy(block.data(), header, 8);
  std::memcpy(block.data() + 8, bytes.data(), bytes.size());
  return block;
}

std::string ResultBytes(const ArgRecord& r) { return std::string(BytesArgument(r.AsPointer())); }

// Connects the library through the glue for each test and shuts it down afterwards, with a
// runtime whose heap counts the result blocks.
class CryptoLibraryTest : public runtime::testing::RuntimeTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(GlueNotify(runtime::kNotifyStartup,
                         reinterpret_cast<std::intptr_t>(runtime::RuntimeCallbackEntry), 0),
              0);
    live_at_start_ = state_.heap.LiveBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(state_.heap.LiveBlocks(), live_at_start_) << "a result block leaked";
    EXPECT_EQ(GlueNotify(runtime::kNotifyShutdown, 0, 0), -1);
  }

  // Calls command `number` through its jump slot, as compiled code would.
  ArgRecord Call(int number, std::vector<ArgRecord> args) {
    ArgRecord result;
    JumpSlots()[number](&result, static_cast<std::int32_t>(args.size()), args.data());
    return result;
  }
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
    EXPECT_TRUE(r.low == 0 || r.low == 0xFFFFFFFFu);
    return r.low == 0xFFFFFFFFu;
  }

  std::int64_t live_at_start_ = 0;
};

TEST_F(CryptoLibraryTest, GlueFillsTheJumpSlotsFromTheLibraryTable) {
  const runtime::LibraryRecord& record = GetLibraryRecord();
  ASSERT_EQ(record.command_count, 18);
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
  EXPECT_EQ(GlueNotify(7, 0, 0), -1);
  EXPECT_TRUE(LibraryInitialised());
}

TEST(CryptoLibraryGlue, ShutdownFinalisesAndNotifyAnswers) {
  EXPECT_EQ(LibraryNotify(1, 0, 0), 0);
  EXPECT_EQ(LibraryNotify(6, 0, 0), -1);
  EXPECT_EQ(LibraryNotify(2, 0, 0), -1);
  EXPECT_EQ(GlueNotify(1, 0, 0), 0);
  EXPECT_TRUE(LibraryInitialised());
  EXPECT_NE(JumpSlots()[command::kEncodeBin], nullptr);
  EXPECT_EQ(GlueNotify(6, 0, 0), -1);
  EXPECT_FALSE(LibraryInitialised());
  EXPECT_EQ(JumpSlots()[command::kEncodeBin], nullptr);
  EXPECT_EQ(KeptCallback(), nullptr);
}

TEST_F(CryptoLibraryTest, ProgramRecordStubsJumpThroughSlots10And4And5) {
  const runtime::LibraryRecord& program = CryptoProgramLibraryRecord();
  EXPECT_EQ(program.format, runtime::kLibraryFormat);
  ASSERT_EQ(program.command_count, 3);
  EXPECT_EQ(program.notify, GlueNotify);
  ArgRecord result;
  std::vector<std::uint8_t> data = ByteSet("abc");
  ArgRecord hash_args[] = {ArgRecord::Bytes(data.data()), ArgRecord::Int(26)};
  program.commands[kProgramHashBin](&result, 2, hash_args);
  EXPECT_EQ(TextResult(result), "a9993e364706816aba3e25717850c26c9cd0d89d");
  ArgRecord encode_args[] = {ArgRecord::Bytes(data.data()), ArgRecord::Text("k"),
                             ArgRecord::Int(16)};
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
  EXPECT_EQ(r.format, 0x01312D65u);
  EXPECT_EQ(std::strlen(r.identifier), 36u);
  EXPECT_EQ(r.version_major, 1u);
  EXPECT_EQ(r.version_minor, 0u);
  EXPECT_EQ(r.build, 3u);
  EXPECT_EQ(r.first_version[0], 3u);
  EXPECT_EQ(r.second_version[0], 3u);
  EXPECT_EQ(r.data_type_count, 0);
  EXPECT_EQ(r.notify, LibraryNotify);
  ASSERT_EQ(r.category_count, 7);
  const char* category = r.categories;
  for (const char* expected : {"0000内存相关", "0000数值相关", "0000加解密相关", "0000取摘要相关",
                               "0000BASE64相关", "0000压缩解压相关", "0000rsa相关"}) {
    EXPECT_EQ(std::string(category), Gbk(expected));
    category += std::strlen(category) + 1;
  }

  const auto* commands = static_cast<const CommandDescription*>(r.command_descriptions);
  const struct {
    int number;
    const char* name;
    const char* english;
    int category;
    runtime::TypeTag result;
    int arguments;
  } rows[] = {{0, "取变量数据地址_", "GetdataAdd", 1, runtime::kTagInt, 1},
              {3, "循环右移位", "ror", 2, runtime::kTagInt, 2},
              {4, "数据加密", "encodebin", 3, runtime::kTagText, 3},
              {5, "数据解密", "decodebin", 3, runtime::kTagBytes, 3},
              {9, "文件解密", "decodefile", 3, runtime::kTagBool, 4},
              {11, "文件取摘要", "hashfile", 4, runtime::kTagText, 2},
              {13, "数据解压", "unzipbin", 6, runtime::kTagBytes, 1},
              {15, "签名验证_", "rsade", 7, runtime::kTagBool, 4},
              {17, "hex2int", "hex2int", 2, runtime::kTagText, 1}};
  for (const auto& row : rows) {
    const CommandDescription& c = commands[row.number];
    EXPECT_EQ(std::string(c.name), Gbk(row.name)) << row.number;
    EXPECT_STREQ(c.english_name, row.english);
    EXPECT_EQ(c.category, row.category);
    EXPECT_EQ(c.result, row.result);
    EXPECT_EQ(c.marker, 3);
    EXPECT_EQ(c.argument_count, row.arguments);
  }
  EXPECT_EQ(commands[0].arguments[0].tag, 0x80000000u);
  EXPECT_EQ(commands[0].arguments[0].flags, 0x10u);
  EXPECT_EQ(std::string(commands[15].arguments[1].explanation),
            Gbk("必须为“数字签名_”命令所返回的结果"));
  EXPECT_EQ(commands[15].arguments[0].explanation, nullptr);
  EXPECT_EQ(std::string(commands[4].arguments[0].name), Gbk("欲进行加密的字节集"));

  const std::string algorithms = AlgorithmListText();
  const std::string digests = DigestListText();
  // The lists keep their one or two spaces before 值 as they have always had them.
  EXPECT_EQ(algorithms,
            Gbk("#加解密_Blowfish 值：1,#加解密_Cast128 值：2,#加解密_Cast256 值：3,"
                "#加解密_DES  值：4,#加解密_3DES  值：5,#加解密_Ice  值：6,#加解密_ThinIce  值：7,"
                "#加解密_Ice2  值：8,#加解密_IDEA 值：9,#加解密_MARS  值：10,"
                "#加解密_Misty1  值：11,#加解密_RC2  值：12,#加解密_RC4  值：13,"
                "#加解密_RC5  值：14,#加解密_RC6  值：15,#加解密_Rijndael_AES 值：16,"
                "#加解密_Serpent  值：17,#加解密_TEA  值：18,#加解密_Twofish  值：19,"
                "#加解密_gost  值：20."));
  EXPECT_EQ(std::string(commands[8].description),
            Gbk("对文件进行相应算法加密，失败返回-假。加密算法常量为：") + algorithms);
  EXPECT_EQ(
      std::string(commands[10].description),
      Gbk("对字节集进行相应hash计算，返回计算值。失败返回空文本！取摘要类型常量为：") + digests);
  EXPECT_EQ(
      digests,
      Gbk("#取摘要_Haval 值：21,#取摘要_MD4 值：22,#取摘要_MD5  值：23,#取摘要_RipeMD128 值：24,"
          "#取摘要_RipeMD160 值：25,#取摘要_SHA1  值：26,#取摘要_SHA256 值：27,"
          "#取摘要_SHA384 值：28,#取摘要_SHA512  值：29,#取摘要_Tiger 值：30,"
          "#取摘要_CRC32 值：31"));

  ASSERT_EQ(r.constant_count, 31);
  const auto* constants = static_cast<const ConstantEntry*>(r.constants);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(constants[i].value, i + 1);
    EXPECT_EQ(constants[i].kind, 1);
  }
  const char* const names[31][2] = {
      {"加解密_Blowfish", "Blowfish"},
      {"加解密_Cast128", "Cast128"},
      {"加解密_Cast256", "Cast256"},
      {"加解密_DES", "DES"},
      {"加解密_3DES", "_3DES"},
      {"加解密_Ice", "Ice"},
      {"加解密_ThinIce", "ThinIce"},
      {"加解密_Ice2", "Ice2"},
      {"加解密_IDEA", "IDEA"},
      {"加解密_MARS", "MARS"},
      {"加解密_Misty1", "Misty1"},
      {"加解密_RC2", "RC2"},
      {"加解密_RC4", "RC4"},
      {"加解密_RC5", "RC5"},
      {"加解密_RC6", "RC6"},
      {"加解密_Rijndael_AES", "Rijndael_AES"},
      {"加解密_Serpent", "Serpent"},
      {"加解密_TEA", "TEA"},
      {"加解密_Twofish", "Twofish"},
      {"加解密_gost", "gost"},
      {"取摘要_Haval", "Haval"},
      {"取摘要_MD4", "MD4"},
      {"取摘要_MD5", "MD5"},
      {"取摘要_RipeMD128", "RipeMD128"},
      {"取摘要_RipeMD160", "RipeMD160"},
      {"取摘要_SHA1", "SHA1"},
      {"取摘要_SHA256", "SHA256"},
      {"取摘要_SHA384", "SHA384"},
      {"取摘要_SHA512", "SHA512"},
      {"取摘要_Tiger", "Tiger"},
      {"取摘要_CRC32", "CRC32"},
  };
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(std::string(constants[i].name), Gbk(names[i][0])) << i + 1;
    EXPECT_STREQ(constants[i].english_name, names[i][1]) << i + 1;
  }
}

TEST_F(CryptoLibraryTest, ResultHelpersBuildRuntimeBlocks) {
  EXPECT_EQ(MakeTextResult(""), nullptr);
  EXPECT_EQ(MakeBytesResult(nullptr, 0), nullptr);
  char* one = MakeTextResult("x");
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(one, "x");
  runtime::Free(one);
  void* bytes = MakeBytesResult(std::string_view("\x01\x02\x03", 3));
  ASSERT_NE(bytes, nullptr);
  const std::uint8_t expected[] = {1, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
  runtime::Free(bytes);

  const std::uint32_t no_dimension[] = {0, 0xAAAAAAAA};
  EXPECT_EQ(ReadBytesArgument(no_dimension).count, 1u);
  EXPECT_EQ(BytesArgument(no_dimension), "");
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
  std::uint32_t int_array[] = {1, 2, 7, 8};  // one dimension of 2
  void* array = int_array;
  std::uint32_t empty_array_block[] = {1, 0};
  void* empty_array = empty_array_block;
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
  EXPECT_EQ(static_cast<std::uint32_t>(
                Call(command::kRol,
                     {ArgRecord::Int(static_cast<std::int32_t>(0x80000001)), ArgRecord::Int(1)})
                    .AsInt()),
            3u);
  EXPECT_EQ(static_cast<std::uint32_t>(
                Call(command::kRor, {ArgRecord::Int(1), ArgRecord::Int(33)}).AsInt()),
            0x80000000u);

  const std::vector<std::uint8_t> data = ByteSet("some bytes");
  const ArgRecord data_arg = ArgRecord::Bytes(data.data());
  const std::string b64 = TextResult(Call(command::kBase64Encode, {data_arg}));
  EXPECT_EQ(b64, Base64Encode("some bytes"));
  EXPECT_EQ(BytesResult(Call(command::kBase64Decode, {ArgRecord::Text(b64.c_str())})),
            "some bytes");

  const std::string container = BytesResult(Call(command::kZipBin, {data_arg}));
  EXPECT_EQ(container, ZipBin("some bytes"));
  const std::vector<std::uint8_t> container_block = ByteSet(container);
  EXPECT_EQ(BytesResult(Call(command::kUnzipBin, {ArgRecord::Bytes(container_block.data())})),
            "some bytes");

  EXPECT_EQ(TextResult(Call(command::kInt2Hex, {ArgRecord::Text("256")})), "0100");
  EXPECT_EQ(TextResult(Call(command::kHex2Int, {ArgRecord::Text("ff")})), "255");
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
  EXPECT_TRUE(BoolResult(Call(command::kEncodeFile,
                              {ArgRecord::Text(plain.c_str()), ArgRecord::Text(encrypted.c_str()),
                               ArgRecord::Text("pw"), ArgRecord::Int(2)})));
  EXPECT_TRUE(BoolResult(Call(
      command::kDecodeFile, {ArgRecord::Text(encrypted.c_str()), ArgRecord::Text(decrypted.c_str()),
                             ArgRecord::Text("pw"), ArgRecord::Int(2)})));
  EXPECT_EQ(TextResult(
                Call(command::kHashFile, {ArgRecord::Text(decrypted.c_str()), ArgRecord::Int(31)})),
            HashBin("file content", 31));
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
  const void* blocks[] = {empty.data(), no_dimension, nullptr};
  for (const void* block : blocks) {
    const ArgRecord arg = ArgRecord::Bytes(block);
    for (const ArgRecord& r :
         {Call(command::kEncodeBin, {arg, ArgRecord::Text("pw"), ArgRecord::Int(1)}),
          Call(command::kBase64Encode, {arg}), Call(command::kHashBin, {arg, ArgRecord::Int(23)}),
          Call(command::kRsaEn, {arg, ArgRecord::Text("3"), ArgRecord::Text("C5")})}) {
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
  EXPECT_FALSE(
      BoolResult(Call(command::kEncodeFile, {null_text, null_text, null_text, ArgRecord::Int(1)})));
}

TEST_F(CryptoLibraryTest, DecodingCommandsSurviveRandomInput) {
  std::uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 300; ++i) {
    std::string junk(next() % 80, '\0');
    for (char& c : junk) c = static_cast<char>(next() >> 24);
    const std::vector<std::uint8_t> block = ByteSet(junk);
    std::string text = junk;
    std::replace(text.begin(), text.end(), '\0', 'A');
    const ArgRecord t = ArgRecord::Text(text.c_str());
    const int algorithm = 1 + i % 20;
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
