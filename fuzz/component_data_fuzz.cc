// Component data of any bytes through each type's codec, the toolbar's button block and
// the font block: refused or read without a crash, and what is read writes out to data
// that reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/resource/combo_box_data.h"
#include "ui/resource/edit_box_data.h"
#include "ui/resource/label_data.h"
#include "ui/resource/log_font.h"
#include "ui/resource/toolbar_data.h"
#include "ui/resource/window_data.h"

namespace {

template <typename Read, typename Write>
void CheckCodec(std::span<const std::uint8_t> bytes, Read read, Write write) {
  const auto decoded = read(bytes);
  if (!decoded) return;
  const auto again = read(write(*decoded));
  if (!again || !(*again == *decoded)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillan::ui;
  const std::span<const std::uint8_t> bytes(data, size);
  CheckCodec(bytes, ReadWindowData, WriteWindowData);
  CheckCodec(bytes, ReadEditBoxData, WriteEditBoxData);
  CheckCodec(bytes, ReadLabelData, WriteLabelData);
  CheckCodec(bytes, ReadComboBoxData, WriteComboBoxData);
  CheckCodec(bytes, ReadToolbarData, WriteToolbarData);
  CheckCodec(bytes, ReadToolbarButtons, WriteToolbarButtons);
  // The first bytes as a button block, so that mutations of a whole toolbar's data also
  // reach the button reader directly.
  CheckCodec(bytes.subspan(size / 2), ReadToolbarButtons, WriteToolbarButtons);
  if (const auto font = ReadLogFont(bytes)) {
    const auto written = WriteLogFont(*font);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();
  }
  return 0;
}
