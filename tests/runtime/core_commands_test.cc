// The core commands, called as the compiled program calls them (through the service table),
// as tables of cases. Every case also checks that the command left no block behind besides
// the result it handed over.
#include "runtime/core_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "runtime/heap.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/values.h"

namespace quillan::runtime {
namespace {

using testing::Gbk;

// The constant empty byte set that callers pass for an empty value.
alignas(8) const std::uint8_t kEmptyBytes[8] = {1, 0, 0, 0, 0, 0, 0, 0};

// Fixture that builds argument records for the commands, unwraps their results and frees every
// block it made. By the end of a test, the live block count should be back to what the base
// fixture expects.
class CoreCommandsTest : public testing::RuntimeTest {
 protected:
  // Argument blocks are freed only here, not after each call. They must outlive the command that
  // reads them, and they are already counted in Call's starting figure.
  ~CoreCommandsTest() override {
    for (void* p : owned_) Free(p);
  }

  ArgRecord Text(std::string_view s) {
    // An empty text is passed as a literal with no heap block behind it, because NewText("") gives
    // null. Nothing is added to owned_.
    if (s.empty()) return ArgRecord::Text("");
    char* p = NewText(s);
    owned_.push_back(p);
    return ArgRecord::Text(p);
  }
  ArgRecord Bytes(std::string_view s) {
    // An empty byte set is passed as the shared constant. Its eight bytes follow the byte-set
    // layout checked in heap_test: a 4-byte word of 1, then a 4-byte length, here 0.
    if (s.empty()) return ArgRecord::Bytes(kEmptyBytes);
    void* p = NewBytes(s);
    owned_.push_back(p);
    return ArgRecord::Bytes(p);
  }

  // Calls a command and checks that exactly the result's blocks are new.
  ArgRecord Call(CommandEntry entry, std::initializer_list<ArgRecord> args) {
    // The arguments in the initializer list are built before Call runs, so their blocks are
    // already part of this count. Only blocks the command itself leaves behind show up in the
    // difference.
    std::int64_t before = LiveBlocks();
    ArgRecord r = CallCore(entry, args);
    std::int64_t made = 0;
    // A text or byte-set result is one block, or none when it is null.
    if ((r.tag == kTagText || r.tag == kTagBytes) && r.AsPointer() != nullptr) made = 1;
    // An array result counts its own block plus one for each non-null element pointer. For
    // example, splitting "a,,b" gives the array, "a" and "b" (the empty middle part is null), so
    // made is 3.
    if (IsArrayTag(r.tag) && r.AsPointer() != nullptr) {
      made = 1;
      for (std::size_t i = 0; i < ArrayElementCount(r.AsPointer()); ++i) {
        if (ArrayPointer(r.AsPointer(), i) != nullptr) ++made;
      }
    }
    // A temporary the command forgot to free makes the difference too large. Freeing one of its
    // arguments makes it too small.
    EXPECT_EQ(LiveBlocks() - before, made) << "blocks made besides the result";
    return r;
  }
  // The text of a result, freed.
  std::string TextOf(ArgRecord r) {
    EXPECT_EQ(r.tag, kTagText);
    std::string s(TextView(r.AsText()));
    if (r.AsPointer() != nullptr) {
      EXPECT_FALSE(s.empty()) << "an empty text must be null";
    }
    Free(r.AsPointer());
    return s;
  }
  // The same as TextOf for byte sets: it checks the tag, requires a non-null result to be
  // non-empty, copies the bytes and frees the block.
  std::string BytesOf(ArgRecord r) {
    EXPECT_EQ(r.tag, kTagBytes);
    std::span<const std::uint8_t> b = BytesView(r.AsPointer());
    if (r.AsPointer() != nullptr) {
      EXPECT_FALSE(b.empty()) << "an empty byte set must be null";
    }
    std::string s(reinterpret_cast<const char*>(b.data()), b.size());
    Free(r.AsPointer());
    return s;
  }
  // Expects a one-dimensional text array and copies each element. FreeArray with kTagText then
  // releases the element texts along with the array, as heap_test checks.
  std::vector<std::string> PartsOf(ArgRecord r) {
    EXPECT_EQ(r.tag, kTagText | kTagArrayFlag);
    EXPECT_EQ(ArrayDimensionCount(r.AsPointer()), 1u);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < ArrayElementCount(r.AsPointer()); ++i) {
      parts.emplace_back(TextView(ArrayText(r.AsPointer(), i)));
    }
    FreeArray(r.AsPointer(), kTagText);
    return parts;
  }

  // Blocks made by Text and Bytes for arguments, released in the destructor.
  std::vector<void*> owned_;
};

// A default record, passed where an optional argument is left out.
const ArgRecord kNone{};

TEST_F(CoreCommandsTest, TrimSpaces) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  ab c  ", "ab c"},
      {Gbk("　 a　b 　"), Gbk("a　b")},  // full-width spaces at both ends, kept inside
      {Gbk("中文") + "  ", Gbk("中文")},
      // A double-byte character whose trail byte is 0xA1 followed by 0xA1 0x20: the pair
      // straddling two characters is no full-width space.
      {"\xB0\xA1\xA1\xA1 ", "\xB0\xA1"},
      // A cut double-byte character at the end is dropped, the spaces before it stay.
      {"ab \xC4", "ab "},
      {Gbk("中") + " \xD6", Gbk("中") + " "},
  };
  // Each case goes through Call, so the leak check runs on every trim as well.
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(Call(TrimSpaces, {Text(c.in)})), c.out) << c.in;
  }
}

// TextLength counts bytes, not characters: Gbk("中a") is one double-byte character plus 'a', which
// gives 3.
TEST_F(CoreCommandsTest, TextLengthMidTextLeftText) {
  EXPECT_EQ(Call(TextLength, {Text("")}).AsInt(), 0);
  EXPECT_EQ(Call(TextLength, {Text(Gbk("中a"))}).AsInt(), 3);

  // MidText takes a 1-based start. A start of 0 or below gives an empty text rather than being
  // clamped, and a length past the end is cut at the end: {2, 100} gives "bcde". The INT32_MIN and
  // INT32_MAX cases check that start plus length does not wrap: {2, INT32_MAX} still yields
  // "bcde".
  struct Mid {
    int start, length;
    std::string out;
  } mids[] = {
      {1, 2, "ab"}, {2, 100, "bcde"}, {0, 3, ""},  {-5, 3, ""},        {5, 1, "e"},
      {6, 1, ""},   {3, 0, ""},       {3, -1, ""}, {INT32_MIN, 5, ""}, {2, INT32_MAX, "bcde"},
  };
  for (const Mid& m : mids) {
    EXPECT_EQ(
        TextOf(Call(MidText, {Text("abcde"), ArgRecord::Int(m.start), ArgRecord::Int(m.length)})),
        m.out)
        << m.start << "," << m.length;
  }
  // A length of zero or less gives an empty text. A length longer than the text gives the whole
  // text: 9 on "abcde" gives "abcde".
  struct Left {
    int length;
    std::string out;
  } lefts[] = {{0, ""}, {-1, ""}, {2, "ab"}, {5, "abcde"}, {9, "abcde"}};
  for (const Left& l : lefts) {
    EXPECT_EQ(TextOf(Call(LeftText, {Text("abcde"), ArgRecord::Int(l.length)})), l.out);
  }
  // An empty source stays empty whatever length is asked for.
  EXPECT_EQ(TextOf(Call(LeftText, {Text(""), ArgRecord::Int(3)})), "");
}

TEST_F(CoreCommandsTest, CharCodeAndCharOf) {
  // The middle byte is a lone byte above 0x7F, so it tests how the code of a non-ASCII byte comes
  // back.
  std::string text = "A\xC4z";
  // The position is 1-based and defaults to 1, so kNone reads 'A' as 65. The byte 0xC4 is returned
  // signed: 196 - 256 = -60. Positions 0, -1 and 4 (past the three bytes) all give 0.
  struct Case {
    ArgRecord position;
    int code;
  } cases[] = {
      {kNone, 65},
      {ArgRecord::Int(2), -60},
      {ArgRecord::Int(3), 122},
      {ArgRecord::Int(4), 0},
      {ArgRecord::Int(0), 0},
      {ArgRecord::Int(-1), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(CharCode, {Text(text), c.position}).AsInt(), c.code) << c.position.AsInt();
  }
  // An empty text has no first character, so the code is 0.
  EXPECT_EQ(Call(CharCode, {Text("")}).AsInt(), 0);

  // CharOf keeps only the low byte of its argument: 0x1C4 becomes 0xC4. A zero byte yields the
  // empty (null) text, not a one-byte text.
  EXPECT_EQ(TextOf(Call(CharOf, {ArgRecord::Byte(0x41)})), "A");
  EXPECT_EQ(TextOf(Call(CharOf, {ArgRecord::Int(0x1C4)})), "\xC4");
  EXPECT_EQ(TextOf(Call(CharOf, {ArgRecord::Byte(0)})), "");
}

// With no separator argument a comma is used. An empty last part is dropped but leading and inner
// ones are kept. A limit of zero or less gives no parts, and a positive limit caps the count. An
// empty separator returns the whole text. In "a--b---c", the scan takes the first two dashes after
// "b", leaving "-c". A separator longer than the text also returns the text whole.
TEST_F(CoreCommandsTest, SplitText) {
  using Parts = std::vector<std::string>;
  struct Case {
    std::string text;
    ArgRecord separator;
    ArgRecord limit;
    Parts parts;
  } cases[] = {
      {"208, 212", kNone, kNone, {"208", " 212"}},
      {"a,,b", kNone, kNone, {"a", "", "b"}},
      {"a,b,", kNone, kNone, {"a", "b"}},
      {",a", kNone, kNone, {"", "a"}},
      {"", kNone, kNone, {}},
      {"a,b,c", kNone, ArgRecord::Int(0), {}},
      {"a,b,c", kNone, ArgRecord::Int(-3), {}},
      {"a,b,c", kNone, ArgRecord::Int(2), {"a", "b"}},
      {"a,b", kNone, ArgRecord::Int(2), {"a", "b"}},
      {"a,b", Text(""), kNone, {"a,b"}},
      {"a--b---c", Text("--"), kNone, {"a", "b", "-c"}},
      {"ab", Text("abc"), kNone, {"ab"}},
      // The separator's bytes inside a double-byte character do not split it: 0xB0 0x2C
      // is one character here, the second comma is a real one.
      {"\xB0,x,y", kNone, kNone, {"\xB0,x", "y"}},
  };
  for (const Case& c : cases) {
    ArgRecord sep = c.separator;
    EXPECT_EQ(PartsOf(Call(SplitText, {Text(c.text), sep, c.limit})), c.parts) << c.text;
  }
}

// The second part keeps its leading space (" 212"), and ToNumber skips it to read 212.
TEST_F(CoreCommandsTest, SplitPartsReadBackAsNumbers) {
  std::vector<std::string> parts = PartsOf(Call(SplitText, {Text("208, 212")}));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Call(ToNumber, {Text(parts[1])}).AsDouble(), 212.0);
}

// ToByte reads only the integer part and keeps its low eight bits. So -12 gives 256 - 12 = 244,
// 456 gives 200, and 300 gives 44. ToNumber reads a fraction and an exponent but ToByte does not,
// which is why "1e3" gives 1000 and 1, and ".5" gives 0.5 and 0. Full-width digits and spaces are
// read like ASCII ones.
TEST_F(CoreCommandsTest, ToNumberAndToByte) {
  struct Case {
    std::string text;
    double number;
    int byte;
  } cases[] = {
      {"212", 212, 212},
      {"  -12.5xyz", -12.5, 244},  // ToByte reads the integer -12
      {Gbk("１２３"), 123, 123},
      {Gbk("　４５６．５"), 456.5, 200},
      {"abc", 0, 0},
      {"", 0, 0},
      {"1e3", 1000, 1},
      {"2e", 2, 2},
      {".5", 0.5, 0},
      {"+7", 7, 7},
      {"-", 0, 0},
      {"300", 300, 44},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(ToNumber, {Text(c.text)}).AsDouble(), c.number) << c.text;
    ArgRecord b = Call(ToByte, {Text(c.text)});
    EXPECT_EQ(b.tag, kTagByte);
    EXPECT_EQ(b.low, static_cast<std::uint32_t>(c.byte)) << c.text;
  }
  // Numeric arguments are converted directly, whatever their type.
  EXPECT_EQ(Call(ToNumber, {ArgRecord::Byte(200)}).AsDouble(), 200.0);
  EXPECT_EQ(Call(ToNumber, {ArgRecord::Int(-3)}).AsDouble(), -3.0);
  EXPECT_EQ(Call(ToNumber, {ArgRecord::Double(2.25)}).AsDouble(), 2.25);
  // A byte set is not parsed: it converts to 0.
  EXPECT_EQ(Call(ToNumber, {Bytes("12")}).AsDouble(), 0.0);

  // Integers and truncated doubles are cut to their low byte. -60 gives 196, 0x1FF gives 255, -1.9
  // becomes -1 and gives 255, and 257.9 becomes 257 and gives 1. A double far out of range gives
  // 0.
  EXPECT_EQ(Call(ToByte, {ArgRecord::Int(-60)}).low, 196u);
  EXPECT_EQ(Call(ToByte, {ArgRecord::Int(0x1FF)}).low, 255u);
  EXPECT_EQ(Call(ToByte, {ArgRecord::Double(-1.9)}).low, 255u);  // truncated to -1
  EXPECT_EQ(Call(ToByte, {ArgRecord::Double(257.9)}).low, 1u);
  EXPECT_EQ(Call(ToByte, {ArgRecord::Double(1e300)}).low, 0u);
  EXPECT_EQ(Call(ToByte, {Bytes("x")}).low, 0u);
}

// A whole double prints without a fraction (3.0 gives "3"). A date-time is a tagged double whose
// half day shows as 12 hours.
TEST_F(CoreCommandsTest, ToText) {
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Int(-208)})), "-208");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Byte(200)})), "200");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Long(-5000000000)})), "-5000000000");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Double(2.5)})), "2.5");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Double(3.0)})), "3");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Bool(true)})), Gbk("真"));
  EXPECT_EQ(
      TextOf(Call(ToText, {ArgRecord::Make(std::bit_cast<std::uint64_t>(45000.5), kTagDateTime)})),
      Gbk("2023年03月15日12时00分00秒"));
  EXPECT_EQ(TextOf(Call(ToText, {Text("abc")})), "abc");
  // A byte set converts to text only up to its first zero byte, so "A\0B" gives "A".
  EXPECT_EQ(TextOf(Call(ToText, {Bytes(std::string("A\0B", 3))})), "A");
  EXPECT_EQ(TextOf(Call(ToText, {Bytes("")})), "");
  // A component reference has no text form and gives the empty result.
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Component(1, 2, kTagComboBox)})), "");
}

TEST_F(CoreCommandsTest, ArraysConvertToBytesAndText) {
  // NewArray1(2, 4) is two 4-byte elements. The memcpy fills both.
  void* ints = NewArray1(2, 4);
  const std::int32_t values[] = {0x41424344, 0x00000045};
  std::memcpy(ArrayElements(ints), values, sizeof(values));
  owned_.push_back(ints);
  // ToBytes copies the element bytes in memory order, so 0x41424344 comes out as "DCBA", followed
  // by 0x45 and three zero bytes. ToText stops at the first zero byte, giving "DCBAE".
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Pointer(ints, kTagInt | kTagArrayFlag)})),
            std::string("DCBAE\0\0\0", 8));
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Pointer(ints, kTagInt | kTagArrayFlag)})), "DCBAE");
  // A text array with one element that was never set: both conversions give the empty result.
  void* texts = NewArray1(1, sizeof(char*));
  owned_.push_back(texts);
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Pointer(texts, kTagText | kTagArrayFlag)})), "");
  EXPECT_EQ(TextOf(Call(ToText, {ArgRecord::Pointer(texts, kTagText | kTagArrayFlag)})), "");
}

// Scalars become their own bytes at their own width, lowest byte first. A short gives 2 bytes, an
// int 4, a bool 4 with the value 1, and a double 8. A subroutine value yields nothing.
TEST_F(CoreCommandsTest, ToBytesOfValues) {
  EXPECT_EQ(BytesOf(Call(ToBytes, {Text("ab")})), "ab");
  EXPECT_EQ(BytesOf(Call(ToBytes, {Text("")})), "");
  EXPECT_EQ(BytesOf(Call(ToBytes, {Bytes("xyz")})), "xyz");
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Byte(7)})), "\x07");
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Make(0x0102, kTagShort)})), "\x02\x01");
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Int(0x01020304)})), "\x04\x03\x02\x01");
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Bool(true)})), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Double(1.0)})),
            std::string("\0\0\0\0\0\0\xF0\x3F", 8));
  EXPECT_EQ(BytesOf(Call(ToBytes, {ArgRecord::Make(0, kTagSubroutine)})), "");
}

TEST_F(CoreCommandsTest, BytesLengthMidBytesBlankBytes) {
  EXPECT_EQ(Call(BytesLength, {Bytes("")}).AsInt(), 0);
  EXPECT_EQ(Call(BytesLength, {Bytes("abc")}).AsInt(), 3);
  // Unlike MidText, MidBytes clamps a start below 1 to 1: {0, 2} and {-9, 1} read from the first
  // byte. A start past the end (6 or 9 on five bytes) or a length of zero or less gives an empty
  // set.
  struct Mid {
    int start, length;
    std::string out;
  } mids[] = {{1, 2, "ab"}, {0, 2, "ab"}, {-9, 1, "a"}, {3, 9, "cde"},
              {6, 1, ""},   {9, 1, ""},   {2, 0, ""},   {2, -4, ""}};
  for (const Mid& m : mids) {
    EXPECT_EQ(BytesOf(Call(MidBytes,
                           {Bytes("abcde"), ArgRecord::Int(m.start), ArgRecord::Int(m.length)})),
              m.out)
        << m.start << "," << m.length;
  }
  // A count of zero or less gives the null empty set. A count of 5 gives five zero bytes.
  EXPECT_EQ(BytesOf(Call(BlankBytes, {ArgRecord::Int(0)})), "");
  EXPECT_EQ(BytesOf(Call(BlankBytes, {ArgRecord::Int(-2)})), "");
  EXPECT_EQ(BytesOf(Call(BlankBytes, {ArgRecord::Int(5)})), std::string(5, '\0'));
}

// Positions are 1-based and -1 means not found. A start below 1 searches from the beginning (-4
// finds 2), and an empty pattern is never found. A match may begin at the last byte (start 6, "c"
// gives 6) but not after it (7 gives -1). "aaaaaaab" / "aaab" checks that a failed partial match
// does not skip past the real match at 5.
TEST_F(CoreCommandsTest, FindBytes) {
  struct Case {
    std::string data, pattern;
    ArgRecord start;
    int found;
  } cases[] = {
      {"abcabc", "bc", kNone, 2},
      {"abcabc", "bc", ArgRecord::Int(3), 5},
      {"abcabc", "bc", ArgRecord::Int(-4), 2},
      {"abcabc", "x", kNone, -1},
      {"abcabc", "", kNone, -1},
      {"abc", "abcd", kNone, -1},
      {"abcabc", "bc", ArgRecord::Int(6), -1},
      {"abcabc", "c", ArgRecord::Int(6), 6},
      {"abcabc", "c", ArgRecord::Int(7), -1},
      {"abcabc", "c", ArgRecord::Int(100), -1},
      {"", "a", kNone, -1},
      {"aaaaaaab", "aaab", kNone, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(FindBytes, {Bytes(c.data), Bytes(c.pattern), c.start}).AsInt(), c.found)
        << c.data << " / " << c.pattern;
  }
}

// Type codes 1 to 9 choose the result tag and read that many bytes from the start, lowest byte
// first. Float reads 4 bytes. Bool comes back as 1, not as the raw bytes.
TEST_F(CoreCommandsTest, GetBytesDataReadsTypedValues) {
  std::string data("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  struct Case {
    int type;
    TypeTag tag;
    std::uint64_t value;
  } cases[] = {
      {1, kTagByte, 0x01},
      {2, kTagShort, 0x0201},
      {3, kTagInt, 0x04030201},
      {4, kTagLong, 0x0807060504030201},
      {5, kTagFloat, 0x04030201},
      {6, kTagDouble, 0x0807060504030201},
      {7, kTagBool, 1},
      {8, kTagDateTime, 0x0807060504030201},
      {9, kTagSubroutine, 0x0807060504030201},
  };
  for (const Case& c : cases) {
    // With no position variable, the read starts at the first byte.
    ArgRecord r = Call(GetBytesData, {Bytes(data), ArgRecord::Int(c.type)});
    EXPECT_EQ(r.tag, c.tag) << c.type;
    EXPECT_EQ(r.Value(), c.value) << c.type;
  }
  // Type 10 reads a text up to the zero byte.
  ArgRecord text = Call(GetBytesData, {Bytes(std::string("hi\0yo", 5)), ArgRecord::Int(10)});
  EXPECT_EQ(TextOf(text), "hi");
}

// The position variable is 1-based. After a read it holds the position just past the value, or -1
// when the value reached the last byte. With {1, 3}, bytes 1 to 4 are read and one byte remains,
// so it becomes 5. With {4, 3}, only bytes 4 and 5 exist: the value is 0x0504 and the position
// becomes -1. A position of 0 or below, or past the end, gives 0 and -1.
TEST_F(CoreCommandsTest, GetBytesDataAdvancesItsPositionVariable) {
  std::string data("\x01\x02\x03\x04\x05", 5);
  struct Case {
    std::int32_t position;
    int type;
    std::uint64_t value;
    std::int32_t next;
  } cases[] = {
      {1, 1, 0x01, 2},       {2, 3, 0x05040302, -1},  // the value ends at the last byte: nothing
                                                      // after it
      {1, 3, 0x04030201, 5}, {4, 3, 0x0504, -1},      // padded with zero bytes
      {0, 1, 0, -1},         {-3, 1, 0, -1},         {6, 2, 0, -1},
  };
  for (const Case& c : cases) {
    // The variable lives on the stack, and the command writes back through the pointer, tagged as
    // an int.
    std::int32_t position = c.position;
    ArgRecord r = Call(GetBytesData, {Bytes(data), ArgRecord::Int(c.type),
                                      ArgRecord::Pointer(&position, kTagInt)});
    EXPECT_EQ(r.Value(), c.value) << c.position;
    EXPECT_EQ(position, c.next) << c.position;
  }
  std::int32_t position = 1;
  std::string texts("ab\0cd\0", 6);
  EXPECT_EQ(TextOf(Call(GetBytesData, {Bytes(texts), ArgRecord::Int(10),
                                       ArgRecord::Pointer(&position, kTagInt)})),
            "ab");
  // Reading "ab" also steps over its terminator, so the next read starts at 4. Reading "cd" ends
  // on the last byte, which gives -1.
  EXPECT_EQ(position, 4);
  EXPECT_EQ(TextOf(Call(GetBytesData, {Bytes(texts), ArgRecord::Int(10),
                                       ArgRecord::Pointer(&position, kTagInt)})),
            "cd");
  EXPECT_EQ(position, -1);
  // An empty byte set reads as 0 for a numeric type.
  EXPECT_EQ(Call(GetBytesData, {Bytes(""), ArgRecord::Int(3)}).Value(), 0u);
}

TEST_F(CoreCommandsTest, GetBytesDataRejectsABadTypeCode) {
  for (int type : {0, 11, -1}) {
    // CallCore is called directly because the command ends the process and no result comes back to
    // count.
    EXPECT_EQ(ExitCodeOf([&] { CallCore(GetBytesData, {Bytes("a"), ArgRecord::Int(type)}); }), -1);
    EXPECT_EQ(boxes_.back().text,
              Gbk("运行时出错!\r\n\r\n错误信息：“欲取出数据的类型”参数值无效\r\n"));
  }
}

TEST_F(CoreCommandsTest, Numbers) {
  // A single argument comes back unchanged, and further arguments are xored in turn. -1 ^ 1 is
  // 0xFFFFFFFE, and ^ 0x10 gives 0xFFFFFFEE, which is -18. A byte argument takes part as its
  // value: 0xC4 ^ 0x81 = 0x45.
  EXPECT_EQ(Call(BitXor, {ArgRecord::Int(0x51)}).AsInt(), 0x51);
  EXPECT_EQ(Call(BitXor, {ArgRecord::Int(0x51), ArgRecord::Int(0x81)}).AsInt(), 0xD0);
  EXPECT_EQ(Call(BitXor, {ArgRecord::Int(-1), ArgRecord::Int(1), ArgRecord::Int(0x10)}).AsInt(),
            -18);
  EXPECT_EQ(Call(BitXor, {ArgRecord::Byte(0xC4), ArgRecord::Int(0x81)}).AsInt(), 0x45);

  EXPECT_EQ(Call(Abs, {ArgRecord::Double(-2.5)}).AsDouble(), 2.5);
  EXPECT_EQ(Call(Abs, {ArgRecord::Double(3)}).AsDouble(), 3.0);
  // Abs returns a double even for an int argument.
  EXPECT_EQ(Call(Abs, {ArgRecord::Int(-4)}).tag, kTagDouble);

  // The sign of a remainder follows the dividend: -7 by 3 gives -1, 7 by -3 gives 1. More
  // arguments chain: 100 by 7 gives 2, then 2 by 2 gives 0. One argument comes back unchanged.
  struct Rem {
    std::vector<double> args;
    double out;
  } rems[] = {{{7, 62}, 7},     {{70, 62}, 8},   {{-7, 3}, -1}, {{7, -3}, 1},
              {{100, 7, 2}, 0}, {{5.5, 2}, 1.5}, {{9}, 9}};
  for (const Rem& r : rems) {
    std::vector<ArgRecord> args;
    for (double a : r.args) args.push_back(ArgRecord::Double(a));
    // An empty record is appended after the real arguments. The count passed below leaves it out.
    args.push_back({});
    // The service table is called with an explicit count so that different argument counts can be
    // tried.
    ArgRecord result = Services().call_core_command(
        Remainder, static_cast<std::int32_t>(r.args.size()), args.data());
    EXPECT_EQ(result.AsDouble(), r.out);
    EXPECT_EQ(result.tag, kTagDouble);
  }
}

TEST_F(CoreCommandsTest, RemainderByZeroIsARuntimeError) {
  // A zero divisor ends the process with -1 and shows its message.
  EXPECT_EQ(ExitCodeOf([] {
              CallCore(Remainder, {ArgRecord::Double(1), ArgRecord::Double(0)});
            }),
            -1);
  EXPECT_EQ(boxes_.back().text, Gbk("运行时出错!\r\n\r\n错误信息：不能求余数于零\r\n"));
}

TEST_F(CoreCommandsTest, CommandTableIsInCommandOrder) {
  const CommandEntry expected[] = {TrimSpaces, GetItemData,      ClearClipboard, SetClipboardText,
                                   InfoBox,    GetClipboardText, ToBytes,        BitXor,
                                   Abs,        TextLength,       MidText,        CharCode,
                                   ToByte,     ToText,           LeftText,       BytesLength,
                                   Remainder,  MidBytes,         GetBytesData,   BlankBytes,
                                   FindBytes,  SplitText,        ToNumber,       CharOf};
  // Each of the kCoreCommandCount slots is checked against the command expected at that index, so
  // a swapped entry is named by its index.
  for (int i = 0; i < kCoreCommandCount; ++i) EXPECT_EQ(kCoreCommands[i], expected[i]) << i;
}

}  // namespace
}  // namespace quillan::runtime
