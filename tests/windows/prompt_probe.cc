// quillan-cli.exe's password prompt (platform/win32/os_secret_input.cc) on its own, for a
// console that a test drives through a pseudo-terminal under wine: asks once, then prints what
// it read as hex UTF-8 and how the prompt ended. Built with that source file and nothing else
// (SecureZero below stands in for the memory module's).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/memory.h"
#include "platform/os/secret_input.h"

namespace quillan::os {
void SecureZero(void* p, std::size_t n) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(p);
  while (n-- > 0) *bytes++ = 0;
}
}  // namespace quillan::os

namespace {

class Collect final : public quillan::os::SecretSink {
 public:
  void Append(char byte) override { bytes.push_back(byte); }
  std::string bytes;
};

}  // namespace

int wmain() {
  Collect line;
  const quillan::os::PromptResult result = quillan::os::PromptWithoutEcho("Password: ", line);
  std::string hex;
  for (const unsigned char b : line.bytes) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  std::printf("read=[%s] result=%d\n", hex.c_str(), static_cast<int>(result));
  return 0;
}
