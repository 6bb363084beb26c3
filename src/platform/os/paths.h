// File-system paths and queries that differ between systems. A path here is the system's own
// byte form: UTF-8 on Windows (converted to its UTF-16 at the call), the file name's bytes
// elsewhere.
#ifndef QUILLAN_PLATFORM_OS_PATHS_H_
#define QUILLAN_PLATFORM_OS_PATHS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::os {

// A runtime text (GBK) as a path of this system's form, and back: Windows converts between
// its code page 936 and UTF-8 (a path that GBK cannot hold keeps its UTF-8 bytes); other
// systems take the bytes as they are.
std::string PathFromGbk(const std::string& gbk);
std::string GbkFromPath(const std::string& path);

// The separator that joins a directory and a name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Where the last separator of path is ('/' everywhere, '\\' and ':' on Windows too), or npos.
std::size_t LastSeparator(std::string_view path);
// Whether path names a directory of its own rather than a bare file name.
bool HasDirectory(std::string_view path);

// The running program's path; empty when the system does not say.
std::string ExecutablePath();
std::string CurrentDirectory();
// False when the directory cannot be entered; the current one then stays.
bool ChangeDirectory(const std::string& path);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
// Whether the file's permissions let this process write it.
bool IsWritable(const std::string& path);

// The names in directory (empty: the current one) that match pattern by the system's own
// wildcard rules ('*', '?', and '[...]' where the system has it), without "." and "..",
// sorted by byte value.
std::vector<std::string> MatchingNames(const std::string& directory, const std::string& pattern);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_PATHS_H_
