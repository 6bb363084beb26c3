// Test support for the runtime: a fresh RuntimeState per test whose process exit throws
// (so that a test sees the exit code and what happened before it), message boxes recorded
// instead of shown, and GBK texts made from UTF-8 literals.
#ifndef QUILLAN_TESTS_RUNTIME_RUNTIME_FIXTURE_H_
#define QUILLAN_TESTS_RUNTIME_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset.h"
#include "runtime/runtime_state.h"

namespace quillan::runtime::testing {

// Thrown by the test's process exit.
struct ProcessExit {
  int code;
};

struct ShownBox {
  std::string text;
  std::string caption;
  std::uint32_t style;
};

// The GBK bytes of a UTF-8 text (converted by the C library, independently of the runtime).
inline std::string Gbk(std::string_view utf8) {
#ifdef _WIN32
  // Windows has no iconv: its own code page 936, through the window layer's conversion.
  std::optional<std::string> gbk = platform::Utf8ToGbk(utf8);
  if (!gbk) throw std::runtime_error("not representable in GBK");
  return *gbk;
#else
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  std::string in(utf8);
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("not representable in GBK");
  out.resize(out.size() - dst_left);
  return out;
#endif
}

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() {
    state_.process_exit = [](int code) { throw ProcessExit{code}; };
    state_.message_box = [this](const char* text, const char* caption, std::uint32_t style) {
      boxes_.push_back({text, caption, style});
      return box_answer_;
    };
  }

  // Runs `body` and returns the exit code it ended the process with; fails if it did not.
  template <typename Body>
  int ExitCodeOf(Body body) {
    try {
      body();
    } catch (const ProcessExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "the process did not end";
    return 0x7FFFFFFF;
  }

  std::int64_t LiveBlocks() const { return state_.heap.LiveBlocks(); }

  RuntimeState state_;
  std::vector<ShownBox> boxes_;
  int box_answer_ = 1;
};

}  // namespace quillan::runtime::testing

#endif  // QUILLAN_TESTS_RUNTIME_RUNTIME_FIXTURE_H_
