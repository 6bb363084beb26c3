#include <cstdlib>

#include "platform/os/dynamic_library.h"
#include "platform/win32/code_page.h"
#include "platform/win32/windows_api.h"

namespace quillan::os {

namespace {

// The system libraries that a program's commands without a library file name come from.
constexpr const char* kSystemModules[] = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                          "advapi32.dll", "shell32.dll", "comdlg32.dll",
                                          "msvcrt.dll"};

}  // namespace

ModuleHandle LoadModule(const std::string& path) {
  // Runtime texts are in the system's code page 936.
  const std::wstring wide = win32::GbkToUtf16(path);
  if (wide.empty()) return nullptr;
  return reinterpret_cast<ModuleHandle>(LoadLibraryW(wide.c_str()));
}

void UnloadModule(ModuleHandle module) {
  if (module != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(module));
}

void* FindExport(ModuleHandle module, const std::string& name) {
  if (module == nullptr || name.empty()) return nullptr;
  const auto handle = reinterpret_cast<HMODULE>(module);
  FARPROC routine = nullptr;
  if (name[0] == '#') {
    // "#n": the export with ordinal n (1-65535), digits only.
    if (name.size() < 2 || name.size() > 6 ||
        name.find_first_not_of("0123456789", 1) != std::string::npos) {
      return nullptr;
    }
    const unsigned long ordinal = std::strtoul(name.c_str() + 1, nullptr, 10);
    if (ordinal == 0 || ordinal > 0xFFFF) return nullptr;
    routine = GetProcAddress(handle, MAKEINTRESOURCEA(static_cast<WORD>(ordinal)));
  } else {
    routine = GetProcAddress(handle, name.c_str());
  }
  return reinterpret_cast<void*>(routine);
}

std::span<const char* const> SystemModules() { return kSystemModules; }

}  // namespace quillan::os
