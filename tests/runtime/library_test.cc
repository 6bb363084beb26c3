// The library interface: type tags and their resolution to data types, the runtime
// callback's requests, command calls through the service table, the system services and
// external-library commands.
#include "runtime/library.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "runtime/core_commands.h"
#include "runtime/core_library.h"
#include "runtime/external_commands.h"
#include "runtime/heap.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/startup.h"
#include "runtime/values.h"

namespace quillan::runtime {
namespace {

using testing::Gbk;

// Tag classes are told apart by value: basic, library, program and array tags. TagLibraryNumber
// and TagTypeNumber split a library tag into its two numbers, and kTagToolBar yields library 3,
// type 3.
TEST(TypeTagTest, ClassesAndSizes) {
  EXPECT_TRUE(IsBasicTag(kTagInt));
  EXPECT_FALSE(IsLibraryTag(kTagInt));
  EXPECT_TRUE(IsLibraryTag(kTagComboBox));
  EXPECT_TRUE(IsProgramTag(0x40000001));
  EXPECT_FALSE(IsLibraryTag(0x40000001));
  EXPECT_FALSE(IsLibraryTag(kTagNone));
  EXPECT_TRUE(IsArrayTag(kTagText | kTagArrayFlag));
  EXPECT_EQ(TagLibraryNumber(kTagToolBar), 3u);
  EXPECT_EQ(TagTypeNumber(kTagToolBar), 3u);
  // Each row pins TagValueSize. Basic values take their width, and text, bytes and subroutines
  // take one pointer. kTagNoStorage, kTagComboBox and 0x80000009 take zero bytes.
  struct Size {
    TypeTag tag;
    std::size_t size;
  } sizes[] = {{kTagByte, 1},
               {kTagShort, 2},
               {kTagInt, 4},
               {kTagLong, 8},
               {kTagFloat, 4},
               {kTagDouble, 8},
               {kTagBool, 4},
               {kTagDateTime, 8},
               {kTagText, sizeof(void*)},
               {kTagBytes, sizeof(void*)},
               {kTagSubroutine, sizeof(void*)},
               {kTagNoStorage, 0},
               {kTagStatement, 8},
               {kTagComboBox, 0},
               {0x80000009, 0}};
  // The tag is streamed in hex so that a failing row names itself.
  for (const Size& s : sizes) EXPECT_EQ(TagValueSize(s.tag), s.size) << std::hex << s.tag;
}

// Two records copied as 24 raw bytes prove that each record is exactly 12 bytes with no padding:
// two value words, then the tag word.
TEST(ArgRecordTest, IsTwelveBytesWithTheValueWordsFirst) {
  ArgRecord records[2] = {ArgRecord::Double(1.5),
                          ArgRecord::Component(0x52010001, 0x16010002, kTagComboBox)};
  std::uint8_t raw[24];
  std::memcpy(raw, records, sizeof(raw));
  std::uint32_t words[6];
  std::memcpy(words, raw, sizeof(words));
  EXPECT_EQ(words[0], 0u);
  // On a little-endian host the double 1.5 fills words 0 and 1 low half first. Its low half is
  // zero and its high half is the IEEE-754 sign, exponent and top mantissa bits.
  EXPECT_EQ(words[1], 0x3FF80000u);
  EXPECT_EQ(words[2], kTagDouble);
  // A component record keeps its two ids in the value words, in argument order.
  EXPECT_EQ(words[3], 0x52010001u);
  EXPECT_EQ(words[4], 0x16010002u);
  EXPECT_EQ(words[5], kTagComboBox);
}

// Fixture library list: core with 14 data types (entry 13 named ComboBox), crypto with none, ui
// with 3 (entry 2 named ToolBar), then a null entry. Only the named entries matter to the
// resolution tests.
class LibraryTest : public testing::RuntimeTest {
 protected:
  LibraryTest() {
    types_[13].english_name = "ComboBox";
    core_.data_type_count = 14;
    core_.data_types = types_;
    toolbar_types_[2].english_name = "ToolBar";
    ui_.data_type_count = 3;
    ui_.data_types = toolbar_types_;
    // List position fixes the library number. Number n is entry n-1, so core is 1, crypto 2 and ui
    // 3, while 4 is the null entry and 5 is past the end.
    state_.libraries = {&core_, &crypto_, &ui_, nullptr};
  }
  DataTypeEntry types_[14];
  DataTypeEntry toolbar_types_[3];
  LibraryRecord core_, crypto_, ui_;
};

// Resolution uses 1-based numbers on both levels. kTagToolBar (library 3, type 3) lands on ui's
// entry 2, and kTagComboBox on core's entry 13. The callback's data-type request returns the same
// entry pointer as FindDataType.
TEST_F(LibraryTest, TagsResolveToDataTypesWithinTheirTables) {
  EXPECT_EQ(FindDataType(kTagComboBox), &types_[13]);
  EXPECT_EQ(FindDataType(kTagToolBar), &toolbar_types_[2]);
  EXPECT_EQ(reinterpret_cast<const DataTypeEntry*>(
                RuntimeCallbackEntry(kRequestGetDataType, kTagComboBox, 0)),
            &types_[13]);
  // Each tag fails a different check: a type number past 14, type number 0, library number 0, a
  // library with no types, the null list entry, a number past the 4-entry list, the largest
  // fields, and tags that are not library tags at all.
  const TypeTag none[] = {
      LibraryTag(1, 15),  // beyond the core library's types
      LibraryTag(1, 0),           LibraryTag(0, 1), LibraryTag(2, 1),  // a library without data
                                                                       // types
      LibraryTag(4, 1),                                                // an absent library
      LibraryTag(5, 1),                                                // beyond the library count
      LibraryTag(0x3FFF, 0xFFFF), kTagInt,          0x40000001,       kTagNone,
  };
  for (TypeTag tag : none) EXPECT_EQ(FindDataType(tag), nullptr) << std::hex << tag;
}

// The two name requests return pointers to the state's own strings, read back as C strings. Every
// listed code returns 0 when called with arguments 1 and 2.
TEST_F(LibraryTest, CallbackAnswersOnlyItsRanges) {
  state_.program_directory = "/opt/quillan";
  state_.program_file_name = "quillan";
  EXPECT_STREQ(reinterpret_cast<const char*>(RuntimeCallbackEntry(kRequestProgramDirectory, 0, 0)),
               "/opt/quillan");
  EXPECT_STREQ(reinterpret_cast<const char*>(RuntimeCallbackEntry(kRequestProgramFileName, 0, 0)),
               "quillan");
  for (std::int32_t code : {0, 999, 1015, 1999, 2041, 5000, -1, 1001, 1005, 2007, 2031, 2040}) {
    EXPECT_EQ(RuntimeCallbackEntry(code, 1, 2), 0) << code;
  }
}

// These globals record what NoResult received. They start at -1 and null so that an uncalled
// command is detectable.
int seen_count = -1;
ArgRecord* seen_args = nullptr;

// NoResult never writes the result, so the caller sees the record exactly as it was handed in.
void NoResult(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  // The result record arrives zeroed.
  EXPECT_EQ(result->Value(), 0u);
  EXPECT_EQ(result->tag, kTagNone);
  seen_count = count;
  seen_args = args;
}

// SumCommand sums the arguments as ints into a Long result. For {1, 2, -10} with count 3 it gives
// -7, and with count 2 it gives 3.
void SumCommand(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += args[i].AsInt();
  *result = ArgRecord::Long(sum);
}

// call_library_command takes a library number before the command, and call_core_command takes
// none. Both return the command's result record by value.
TEST_F(LibraryTest, CommandsAreCalledThroughSlotsTwoAndThree) {
  ArgRecord args[3] = {ArgRecord::Int(1), ArgRecord::Int(2), ArgRecord::Int(-10)};
  ArgRecord r = Services().call_library_command(1, SumCommand, 3, args);
  EXPECT_EQ(r.AsLong(), -7);
  EXPECT_EQ(r.tag, kTagLong);
  r = Services().call_core_command(SumCommand, 2, args);
  EXPECT_EQ(r.AsLong(), 3);

  // With a count of 0 the argument pointer is still passed through unchanged, not replaced by
  // null.
  ArgRecord after_count[1];
  r = Services().call_core_command(NoResult, 0, after_count);
  EXPECT_EQ(seen_count, 0);
  EXPECT_EQ(seen_args, after_count);
  EXPECT_EQ(r.Value(), 0u);
  EXPECT_EQ(r.tag, kTagNone);
  // CallLibrary builds the argument array from an initializer list, which here is empty.
  r = CallLibrary(2, NoResult, {});
  EXPECT_EQ(r.tag, kTagNone);
}

// With no window loaded, a property read shows the runtime-error box and ends the process with -1.
// ExitCodeOf catches the fixture's thrown exit.
TEST_F(LibraryTest, PropertyAccessWithoutLoadedWindowsIsARuntimeError) {
  EXPECT_EQ(ExitCodeOf([] { Services().read_property(0x52010001, 0x16010001, 8, -1); }), -1);
  EXPECT_EQ(boxes_.back().text,
            Gbk("运行时出错!\r\n\r\n错误信息：未载入欲访问窗口组件所在的窗口\r\n"));
}

// The service takes the address of the array pointer. A pointer into a registered static range is
// replaced by a byte-identical heap copy, which is one live block.
TEST_F(LibraryTest, MakeArrayWritableCopiesOnlyConstants) {
  alignas(8) static const std::uint8_t kConstant[] = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
  state_.heap.AddStaticRange(kConstant, sizeof(kConstant));
  void* array = const_cast<std::uint8_t*>(kConstant);
  Services().system_service(kSysMakeArrayWritable, reinterpret_cast<std::intptr_t>(&array), 1, 0,
                            0);
  ASSERT_NE(array, kConstant);
  EXPECT_EQ(std::memcmp(array, kConstant, sizeof(kConstant)), 0);
  EXPECT_EQ(LiveBlocks(), 1);
  void* heap_array = array;
  // A pointer already on the heap is left as it is, and no further block is made.
  Services().system_service(kSysMakeArrayWritable, reinterpret_cast<std::intptr_t>(&array), 1, 0,
                            0);
  EXPECT_EQ(array, heap_array);
  // Freeing the copy brings the live count back to zero, so the service allocated exactly one
  // block.
  Services().free(array);
  EXPECT_EQ(LiveBlocks(), 0);
}

// CoreLibraryRecord stores the caller's type array and the core command table. A null array gives
// zero data types.
TEST_F(LibraryTest, RuntimeLibrariesDescribeThemselvesAndAnswerNotifications) {
  DataTypeEntry types[kCoreDataTypeCount];
  LibraryRecord core = CoreLibraryRecord(types);
  EXPECT_EQ(core.format, kLibraryFormat);
  EXPECT_EQ(core.data_type_count, kCoreDataTypeCount);
  EXPECT_EQ(core.data_types, types);
  EXPECT_EQ(core.command_count, kCoreCommandCount);
  EXPECT_EQ(core.commands, kCoreCommands);
  EXPECT_EQ(core.state_flags, 0xC0000001u);
  EXPECT_EQ(CoreLibraryRecord(nullptr).data_type_count, 0);
  // Startup and shutdown notifications answer 0, and code 3 answers kNotifyUnknown.
  EXPECT_EQ(core.notify(kNotifyStartup, reinterpret_cast<std::intptr_t>(&RuntimeCallbackEntry), 0),
            0);
  EXPECT_EQ(core.notify(kNotifyShutdown, 0, 0), 0);
  EXPECT_EQ(core.notify(3, 0, 0), kNotifyUnknown);

  // The special-functions record has no types or commands. Its startup notification stores arg1 as
  // the state's special_functions_callback.
  const LibraryRecord& special = SpecialFunctionsLibraryRecord();
  EXPECT_EQ(special.data_type_count, 0);
  EXPECT_EQ(special.command_count, 0);
  EXPECT_EQ(
      special.notify(kNotifyStartup, reinterpret_cast<std::intptr_t>(&RuntimeCallbackEntry), 0), 0);
  EXPECT_EQ(state_.special_functions_callback, &RuntimeCallbackEntry);
  EXPECT_EQ(special.notify(kNotifyShutdown, 0, 0), 0);
  EXPECT_EQ(special.notify(2, 0, 0), kNotifyUnknown);
}

// The temporary directory holds three plain files, a dot-file and a directory named sub.txt. A
// "*.txt" pattern therefore meets a plain, a hidden and a directory match. The destructor removes
// the whole tree.
class FindFileTest : public testing::RuntimeTest {
 protected:
  FindFileTest() {
    char pattern[] = "/tmp/quillan-find-XXXXXX";
    // mkdtemp fills in the XXXXXX part of the buffer in place, and dir_ copies the result.
    dir_ = mkdtemp(pattern);
    for (const char* name : {"a.txt", "b.txt", "c.dat", ".hidden.txt"}) {
      std::ofstream(dir_ + "/" + name) << "x";
    }
    std::filesystem::create_directory(dir_ + "/sub.txt");
  }
  ~FindFileTest() override { std::filesystem::remove_all(dir_); }

  // The first call passes the pattern, and later calls pass an empty string to continue the same
  // search. Each name is a runtime heap block that must go back through Services().free. A null
  // result ends the search.
  std::vector<std::string> FindAll(const std::string& pattern, std::uint32_t mask) {
    std::vector<std::string> names;
    std::string first = pattern;
    for (;;) {
      auto* name = reinterpret_cast<char*>(Services().system_service(
          kSysFindFile, reinterpret_cast<std::intptr_t>(first.c_str()), mask, 0, 0));
      if (name == nullptr) break;
      names.emplace_back(name);
      Services().free(name);
      first.clear();
    }
    return names;
  }

  std::string dir_;
};

// Mask 0 leaves out dot-files and directories. kAttrDirectory adds sub.txt and kAttrHidden adds
// .hidden.txt. "?" matches one character. A pattern with no match and a missing directory both
// give an empty list. No live blocks afterwards shows that every returned name was freed.
TEST_F(FindFileTest, FindsMatchingEntriesFilteredByAttributes) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(FindAll(dir_ + "/*.txt", 0), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(FindAll(dir_ + "/*.txt", kAttrDirectory), (Names{"a.txt", "b.txt", "sub.txt"}));
  EXPECT_EQ(FindAll(dir_ + "/*.txt", kAttrHidden), (Names{".hidden.txt", "a.txt", "b.txt"}));
  EXPECT_EQ(FindAll(dir_ + "/c.dat", 0), (Names{"c.dat"}));
  EXPECT_EQ(FindAll(dir_ + "/?.*", 0), (Names{"a.txt", "b.txt", "c.dat"}));
  EXPECT_EQ(FindAll(dir_ + "/none*", 0), Names{});
  EXPECT_EQ(FindAll("/nonexistent-dir/*", 0), Names{});
  EXPECT_EQ(LiveBlocks(), 0);
}

// After one result, kSysCloseFindFile ends the search. The next empty-pattern call therefore
// returns 0 even though b.txt was never reported.
TEST_F(FindFileTest, EmptyPatternContinuesUntilClosed) {
  std::string pattern = dir_ + "/*.txt";
  auto* first = reinterpret_cast<char*>(Services().system_service(
      kSysFindFile, reinterpret_cast<std::intptr_t>(pattern.c_str()), 0, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "a.txt");
  Services().free(first);
  Services().system_service(kSysCloseFindFile, 0, 0, 0, 0);
  EXPECT_EQ(Services().system_service(kSysFindFile, reinterpret_cast<std::intptr_t>(""), 0, 0, 0),
            0);
}

class ExternalCommandTest : public testing::RuntimeTest {
 protected:
  // The four vectors run in parallel by command index. A null module or address means not yet
  // loaded or resolved.
  void Declare(std::vector<std::string> files, std::vector<std::string> exports) {
    state_.external.files = std::move(files);
    state_.external.exports = std::move(exports);
    state_.external.modules.assign(state_.external.files.size(), nullptr);
    state_.external.addresses.assign(state_.external.files.size(), nullptr);
  }
};

// Entry 0 names a library by soname, and entry 1's empty file name is searched in the system
// libraries, which is where strlen is found. Entry 2 uses an absolute path and is checked only
// where that file exists.
TEST_F(ExternalCommandTest, ResolvesFromANamedLibraryOrTheSystemLibraries) {
  Declare({"libm.so.6", "", "/lib/x86_64-linux-gnu/libm.so.6"}, {"cos", "strlen", "sin"});
  auto cosine = reinterpret_cast<double (*)(double)>(Services().call_external_command(0));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  auto length = reinterpret_cast<std::size_t (*)(const char*)>(Services().call_external_command(1));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("abcd"), 4u);
  EXPECT_NE(state_.external.modules[0], nullptr);
  // Cached after the first call.
  EXPECT_EQ(reinterpret_cast<void*>(cosine), Services().call_external_command(0));
  if (std::filesystem::exists("/lib/x86_64-linux-gnu/libm.so.6")) {
    EXPECT_NE(Services().call_external_command(2), nullptr);
  }
  // Releasing drops every loaded module, so the module table ends up empty.
  ReleaseExternalCommands();
  EXPECT_TRUE(state_.external.modules.empty());
}

// Each case ends with -1 and a box naming the export. The box also names the file when one was
// given, whether the library is missing or the export is missing from it. "#12" is looked up as a
// plain name.
TEST_F(ExternalCommandTest, MissingRoutinesAreRuntimeErrorsNamingFileAndExport) {
  struct Case {
    std::string file, export_name, message;
  } cases[] = {
      {"libm.so.6", "no_such_export",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“libm.so.6”中的输出命令“no_such_"
       "export”\r\n"},
      {"", "no_such_export",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件中的输出命令“no_such_export”\r\n"},
      {"no-such-library.so", "f",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“no-such-library.so”中的输出命令“f”\r\n"},
      // Shared objects have no export ordinals.
      {"libm.so.6", "#12",
       "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“libm.so.6”中的输出命令“#12”\r\n"},
  };
  for (const Case& c : cases) {
    Declare({c.file}, {c.export_name});
    // Declare is rerun for each case because every error's shutdown emptied the tables.
    EXPECT_EQ(ExitCodeOf([] { Services().call_external_command(0); }), -1);
    EXPECT_EQ(boxes_.back().text, Gbk(c.message)) << c.file << " " << c.export_name;
    // Each error ran the shutdown, which released the tables; start the next case afresh.
    state_.shutting_down = false;
  }
}

}  // namespace
}  // namespace quillan::runtime
