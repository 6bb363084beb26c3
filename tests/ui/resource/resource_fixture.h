// Shared by the form resource tests: the sample description in testdata/, and a byte
// assembler that lays fields out independently of the library's own writer.
#ifndef QUILLAN_TESTS_UI_RESOURCE_RESOURCE_FIXTURE_H_
#define QUILLAN_TESTS_UI_RESOURCE_RESOURCE_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset.h"
#include "ui/resource/form_description.h"
#include "ui/resource/form_resource.h"

namespace quillan::ui::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::filesystem::path TestDataDir() {
  return std::filesystem::path(__FILE__).parent_path() / "testdata";
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

// GBK bytes of a UTF-8 literal.
inline std::string Gbk(std::string_view utf8) {
  const auto gbk = platform::Utf8ToGbk(utf8);
  EXPECT_TRUE(gbk.has_value()) << utf8;
  return gbk.value_or("");
}

// The sample form: one window with a unit of each named type, a menu item, a tabbed
// container with its page list, and handlers "none" and routine 0.
inline FormResource SampleForm() {
  const auto path = TestDataDir() / "sample.form";
  DescriptionError error;
  auto resource = ParseFormDescription(ReadText(path), {path, {}}, &error);
  EXPECT_TRUE(resource.has_value()) << error.ToString();
  return resource.value_or(FormResource{});
}

// Little-endian fields in the order they are appended.
class Assembler {
 public:
  Assembler& U8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  Assembler& U16(std::uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
  Assembler& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  Assembler& U32s(std::initializer_list<std::uint32_t> values) {
    for (const std::uint32_t value : values) U32(value);
    return *this;
  }
  Assembler& Raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Assembler& Raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Assembler& Zero(std::string_view text) { return Raw(text).U8(0); }
  Assembler& Counted(std::string_view bytes) {
    return U32(static_cast<std::uint32_t>(bytes.size())).Raw(bytes);
  }
  Assembler& Counted(const Bytes& bytes) {
    return U32(static_cast<std::uint32_t>(bytes.size())).Raw(bytes);
  }
  Assembler& Fill(std::size_t count, std::uint8_t value = 0) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace quillan::ui::testing

#endif  // QUILLAN_TESTS_UI_RESOURCE_RESOURCE_FIXTURE_H_
