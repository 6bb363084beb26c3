// Form resources of any bytes: the reader refuses or accepts without a crash or a huge
// allocation, and an accepted resource writes back to the same bytes, also by way of its
// printed description.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/resource/form_description.h"
#include "ui/resource/form_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto resource = quillan::ui::ReadFormResource(bytes);
  if (!resource) return 0;
  const auto written = quillan::ui::WriteFormResource(*resource);
  if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();
  const auto rebuilt = quillan::ui::ParseFormDescription(
      quillan::ui::PrintFormDescription(*resource), quillan::ui::DescriptionSource{});
  if (!rebuilt || quillan::ui::WriteFormResource(*rebuilt) != written) std::abort();
  return 0;
}
