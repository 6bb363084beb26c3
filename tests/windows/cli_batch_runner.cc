// Runs many quillan-cli.exe command lines inside one wine session, as starting wine for each
// would take most of a second: reads a list of runs, starts each with CreateProcessW, its
// standard input from a file (a regular file, or the same bytes through a pipe) and its output
// and errors into files, and writes each run's exit code. No console: a run that would ask
// for a password finds none, as a Linux run without a terminal.
//
//   cli_batch_runner.exe PROGRAM LIST RESULTS [PARALLEL]
//
// PARALLEL runs go at once (default 2); the runs of one list must not depend on each other.
// LIST holds one run a line, fields separated by tabs, each field in hex (UTF-8 bytes):
//   input-mode (text "file" or "pipe"), input path, output path, error path,
//   QUILLAN_PASSWORD ("-" unhexed: unset), arguments...
// RESULTS receives one exit code a line.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// One argument as the C library's command-line parser reads it back.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line.push_back(L'"');
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = 2 * backslashes + 1;
    line.append(backslashes, L'\\');
    backslashes = 0;
    line.push_back(c);
  }
  line.append(2 * backslashes, L'\\');
  line.push_back(L'"');
}

// The current environment with QUILLAN_PASSWORD set to value or removed.
std::wstring Environment(const std::string* password) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* p = strings; *p != L'\0'; p += wcslen(p) + 1) {
    if (_wcsnicmp(p, L"QUILLAN_PASSWORD=", 17) == 0) continue;
    block.append(p);
    block.push_back(L'\0');
  }
  FreeEnvironmentStringsW(strings);
  if (password != nullptr) {
    block += L"QUILLAN_PASSWORD=" + Wide(*password);
    block.push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD RunOne(const std::wstring& program, const std::vector<std::string>& fields) {
  const bool through_pipe = Unhex(fields[0]) == "pipe";
  const std::wstring input_path = Wide(Unhex(fields[1]));
  const HANDLE output = Inheritable(Wide(Unhex(fields[2])), GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = Inheritable(Wide(Unhex(fields[3])), GENERIC_WRITE, CREATE_ALWAYS);
  std::string password;
  const bool has_password = fields[4] != "-";
  if (has_password) password = Unhex(fields[4]);

  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE feed = INVALID_HANDLE_VALUE;
  std::string bytes;
  if (through_pipe) {
    std::ifstream file(input_path.c_str(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The writing end is never inheritable, not even for a moment: a run started meanwhile
    // in parallel would hold it, and this run would see no end of input until that one ends.
    CreatePipe(&input, &feed, nullptr, 1 << 16);
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  } else {
    input = Inheritable(input_path, GENERIC_READ, OPEN_EXISTING);
  }

  std::wstring line;
  AppendQuoted(line, program);
  for (std::size_t i = 5; i < fields.size(); ++i) {
    line.push_back(L' ');
    AppendQuoted(line, Wide(Unhex(fields[i])));
  }
  std::wstring environment = Environment(has_password ? &password : nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  // Wine's process creation fails now and then on a loaded machine (ERROR_INTERNAL_ERROR,
  // about one start in a thousand) before the program runs at all; such a start is tried
  // again, as it says nothing about the program.
  BOOL started = FALSE;
  for (int attempt = 1; attempt <= 5 && !started; ++attempt) {
    started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, environment.data(),
                             nullptr, &startup, &process);
    if (!started) {
      std::fprintf(stderr, "cli_batch_runner: could not start the program (error %lu)%s\n",
                   GetLastError(), attempt < 5 ? ", trying again" : "");
      Sleep(100 * attempt);
    }
  }
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(error);
  DWORD code = 255;
  if (started) {
    std::thread writer;
    if (through_pipe) {
      writer = std::thread([&] {
        std::size_t at = 0;
        while (at < bytes.size()) {
          DWORD written = 0;
          const DWORD n = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 16));
          if (!WriteFile(feed, bytes.data() + at, n, &written, nullptr)) break;
          at += written;
        }
        CloseHandle(feed);
      });
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    if (writer.joinable()) writer.join();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else if (through_pipe) {
    CloseHandle(feed);
  }
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: cli_batch_runner PROGRAM LIST RESULTS [PARALLEL]\n", stderr);
    return 2;
  }
  std::ifstream list(argv[2], std::ios::binary);
  std::vector<std::vector<std::string>> runs;
  for (std::string line; std::getline(list, line);) {
    // Split by hand: a trailing empty field (an empty argument) counts too.
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == '\t') {
        fields.emplace_back();
      } else if (c != '\r') {
        fields.back().push_back(c);
      }
    }
    if (fields.size() < 5) return 2;
    runs.push_back(std::move(fields));
  }
  const int parallel = argc == 5 ? std::max(1, _wtoi(argv[4])) : 2;
  std::vector<DWORD> codes(runs.size(), 255);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < parallel; ++i) {
    workers.emplace_back([&] {
      for (std::size_t k; (k = next++) < runs.size();) codes[k] = RunOne(argv[1], runs[k]);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::ofstream results(argv[3], std::ios::binary);
  for (const DWORD code : codes) results << code << "\n";
  return 0;
}
