// The runtime error report: its exact texts, the error handler, and the end of the process
// with exit code -1 after the libraries were told.
#include "runtime/errors.h"

#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime_fixture.h"
#include "runtime/service_table.h"
#include "runtime/startup.h"

namespace quillan::runtime {
namespace {

using testing::Gbk;

// A global, because the notify and end routines are plain function pointers with no context. The
// fixture points it at log_ and clears it afterwards.
std::vector<std::string>* events = nullptr;

// Logs the code each library is told, so tests can check what it was sent and how often.
std::int32_t RecordingNotify(std::int32_t code, std::intptr_t, std::intptr_t) {
  events->push_back("notify " + std::to_string(code));
  return 0;
}

// Logged so tests can show that an error exits without running the end routine.
void EndRoutine() { events->push_back("end routine"); }

// Installs one library whose notify logs its code, and an end routine that logs too.
class ErrorsTest : public testing::RuntimeTest {
 protected:
  ErrorsTest() {
    events = &log_;
    record_.notify = RecordingNotify;
    state_.libraries = {&record_};
    state_.library_words = {0};
    state_.end_routine = EndRoutine;
  }
  ~ErrorsTest() override { events = nullptr; }

  std::vector<std::string> log_;
  LibraryRecord record_;
};

// The header always appears. The code line appears only for a non-zero code, and the message line
// only for a non-empty message. A null message is treated like an empty one.
TEST_F(ErrorsTest, ReportTextHasOnlyThePartsGiven) {
  EXPECT_EQ(RuntimeErrorText("", 0), Gbk("运行时出错!\r\n\r\n"));
  EXPECT_EQ(RuntimeErrorText(nullptr, 0), Gbk("运行时出错!\r\n\r\n"));
  EXPECT_EQ(RuntimeErrorText("", 7), Gbk("运行时出错!\r\n\r\n错误代码：7\r\n\r\n"));
  EXPECT_EQ(RuntimeErrorText(Gbk("数据或数组类型不匹配").c_str(), 5),
            Gbk("运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：数据或数组类型不匹配\r\n"));
}

// One box is shown with the error caption and style, and the library is told code 6. The end
// routine is skipped, events are suspended, and the state is marked as shutting down.
TEST_F(ErrorsTest, ErrorEndsTheProcessWithoutTheEndRoutineAfterTheLibrariesAreTold) {
  EXPECT_EQ(ExitCodeOf([] { RuntimeError(Gbk("坏").c_str(), 0); }), -1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误信息：坏\r\n"));
  EXPECT_EQ(boxes_[0].caption, Gbk("错误"));
  EXPECT_EQ(boxes_[0].style, 0x10u);
  EXPECT_EQ(log_, std::vector<std::string>{"notify 6"});
  EXPECT_GE(state_.event_suspension, 1);
  EXPECT_TRUE(state_.shutting_down);
}

TEST_F(ErrorsTest, ErrorsByCodeCarryTheirMessages) {
  const char* const kMessages[] = {
      "数组成员引用下标超出定义范围",
      "未得到所需要的数值型数据",
      "引用数组成员时维数不为1且不等于该数组目前所具有的维数",
      "数组成员引用下标必须大于等于1",
      "数据或数组类型不匹配",
      "调用DLL命令后发现堆栈错误",
      "子语句参数未返回数据或者返回了非系统基本类型或数组型数据",
      "被比较数据只能使用等于或不等于命令比较",
      "“多项选择”命令的索引值参数小于零或超出了所提供参数表范围",
      "“重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零",
      "所提供参数的数据类型不符合要求",
  };
  // Codes 1 to 11 each have a message. 0 and 12 lie outside the table and give an empty text.
  for (int code = 1; code <= 11; ++code) {
    EXPECT_EQ(ErrorCodeMessage(code), Gbk(kMessages[code - 1])) << code;
  }
  EXPECT_STREQ(ErrorCodeMessage(0), "");
  EXPECT_STREQ(ErrorCodeMessage(12), "");

  // The by-code service shows both the code and its message.
  EXPECT_EQ(ExitCodeOf([] { Services().runtime_error_by_code(4); }), -1);
  EXPECT_EQ(
      boxes_.back().text,
      Gbk("运行时出错!\r\n\r\n错误代码：4\r\n\r\n错误信息：数组成员引用下标必须大于等于1\r\n"));
}

// A library's error request carries only a message, so no code line appears.
TEST_F(ErrorsTest, LibraryRequestReportsItsMessageWithCodeZero) {
  std::string message = Gbk("库出错");
  EXPECT_EQ(ExitCodeOf([&] {
              RuntimeCallbackEntry(kRequestRuntimeError,
                                   reinterpret_cast<std::intptr_t>(message.c_str()), 0);
            }),
            -1);
  EXPECT_EQ(boxes_.back().text, Gbk("运行时出错!\r\n\r\n错误信息：库出错\r\n"));
}

// Globals for the same reason as events: a handler is a plain function pointer.
std::vector<std::int32_t>* handler_codes = nullptr;
std::int32_t handler_result = 0;

std::int32_t Handler(std::int32_t code, const char*) {
  handler_codes->push_back(code);
  return handler_result;
}

// Raises a second error, with code 9, from inside the handler.
std::int32_t FailingHandler(std::int32_t code, const char*) {
  handler_codes->push_back(code);
  RuntimeError("", 9);
}

// A non-zero answer hides the box, but the library is still told and the process still ends with
// -1.
TEST_F(ErrorsTest, HandlerThatAnswersNonZeroSuppressesTheBox) {
  std::vector<std::int32_t> codes;
  handler_codes = &codes;
  state_.error_handler = Handler;
  handler_result = 1;
  EXPECT_EQ(ExitCodeOf([] { RuntimeError("", 3); }), -1);
  EXPECT_EQ(codes, std::vector<std::int32_t>{3});
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(log_, std::vector<std::string>{"notify 6"});
}

TEST_F(ErrorsTest, HandlerThatAnswersZeroLetsTheBoxShow) {
  std::vector<std::int32_t> codes;
  handler_codes = &codes;
  state_.error_handler = Handler;
  handler_result = 0;
  EXPECT_EQ(ExitCodeOf([] { RuntimeError("", 3); }), -1);
  EXPECT_EQ(boxes_.size(), 1u);
}

// The handler runs once, for code 2. The nested error does not call it again and shows its own
// box: code 9 with no message.
TEST_F(ErrorsTest, ErrorInsideTheHandlerShowsTheBoxInsteadOfCallingItAgain) {
  std::vector<std::int32_t> codes;
  handler_codes = &codes;
  state_.error_handler = FailingHandler;
  EXPECT_EQ(ExitCodeOf([] { RuntimeError("", 2); }), -1);
  EXPECT_EQ(codes, std::vector<std::int32_t>{2});
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Gbk("运行时出错!\r\n\r\n错误代码：9\r\n\r\n"));
}

}  // namespace
}  // namespace quillan::runtime
