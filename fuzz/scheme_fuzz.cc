// The tool's decryption takes whatever the user pastes: any text, in either mode, with any
// algorithm, must give some text back without a fault or a runtime error.
#include <cstdint>
#include <string_view>

#include "app/scheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 8192) return 0;
  const int algorithm = static_cast<int>(data[0] % 22) - 1;  // -1 (none) .. 20
  const bool strong = (data[1] & 1) != 0;
  const std::size_t password_length = (data[1] >> 1) % 8 + 1;
  if (size - 2 < password_length) return 0;
  std::string_view password(reinterpret_cast<const char*>(data + 2), password_length);
  std::string_view input(reinterpret_cast<const char*>(data + 2 + password_length),
                         size - 2 - password_length);
  // Texts end at their first NUL byte, as the tool's edit boxes do.
  password = password.substr(0, password.find('\0'));
  input = input.substr(0, input.find('\0'));
  quillan::app::Decrypt(input, password, algorithm, strong);
  return 0;
}
