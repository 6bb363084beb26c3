// Description texts of any bytes: the builder refuses or builds without a crash, and what
// it builds is a resource that the reader accepts as the same records and whose print
// builds into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/resource/form_description.h"
#include "ui/resource/form_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillan::ui;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DescriptionError error;
  const auto resource = ParseFormDescription(text, DescriptionSource{}, &error);
  if (!resource) return 0;
  const auto bytes = WriteFormResource(*resource);
  const auto read = ReadFormResource(bytes);
  if (!read || !(*read == *resource)) std::abort();
  const auto rebuilt = ParseFormDescription(PrintFormDescription(*read), DescriptionSource{});
  if (!rebuilt || WriteFormResource(*rebuilt) != bytes) std::abort();
  return 0;
}
