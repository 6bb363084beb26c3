// A console program's standard input, output and error, the same on every system: bytes in,
// bytes out, none added or removed (Windows' C library would otherwise turn "\n" into "\r\n"
// and stop at a Ctrl+Z). Where a stream is a Windows console, it carries text in Unicode: what
// the program writes is taken as UTF-8 and shown as such, and what the user types arrives as
// UTF-8 with "\n" line breaks, as from a Unix terminal.
#ifndef QUILLAN_PLATFORM_OS_STANDARD_STREAMS_H_
#define QUILLAN_PLATFORM_OS_STANDARD_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillan::os {

enum class StandardStream { kInput, kOutput, kError };

// Puts the three streams in binary mode where the C library has a text mode. Called once at
// the start of the program, before anything is read or written.
void UseBinaryStandardStreams();

// Whether the stream is a terminal (on Windows, a console).
bool IsTerminal(StandardStream stream);

// The next bytes of standard input, at most capacity of them (capacity at least 4); 0 at its
// end, -1 when it cannot be read. An interrupted call is retried.
std::int64_t ReadStandardInput(char* buffer, std::size_t capacity);

// Writes all of bytes to standard output (kOutput) or error (kError); false when they could
// not all be written. On a console a character split between two calls is shown whole.
bool WriteStandardStream(StandardStream stream, std::string_view bytes);

// Where the stream stands when it is a regular file, else -1 (a pipe, a terminal, a device).
std::int64_t RegularFileOffset(StandardStream stream);
// Puts a regular file's offset at offset; false when it cannot.
bool SeekStandardStream(StandardStream stream, std::int64_t offset);
// Whether every write to the stream goes to the file's end, wherever the offset stands (an
// output opened for appending, as by a shell's ">>"): other writers' bytes may follow ours.
bool AppendsToEnd(StandardStream stream);
// Cuts a regular file at length and puts its offset there; false when it cannot.
bool TruncateStandardStream(StandardStream stream, std::int64_t length);

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_STANDARD_STREAMS_H_
