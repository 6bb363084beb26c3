/*
 * Converts line breaks in place, in both directions. LineFeedsToCrLf counts the lone "\n" first so
 * that the string grows only once. CrLfToLineFeeds shifts bytes left, starting at the first "\r".
 */
#include "cli/line_breaks.h"

#include <cstring>

namespace quillan::cli {

void LineFeedsToCrLf(std::string& text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t lone = 0;
  for (const char* p = begin;
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
       nullptr;
       ++p) {
    if (p == begin || p[-1] != '\r') ++lone;
  }
  if (lone == 0) return;
  const std::size_t old_size = text.size();
  text.resize(old_size + lone);
  char* const data = text.data();
  // From the end, so that every byte moves once and none is overwritten before it moves.
  std::size_t to = text.size();
  // Once to meets from, every byte still ahead is already in place. For "a\nb", lone is 1, the
  // string grows to four bytes, and the loop stops at from 1 with "a\r\nb".
  for (std::size_t from = old_size; from > 0 && to != from;) {
    const char c = data[--from];
    data[--to] = c;
    if (c == '\n' && (from == 0 || data[from - 1] != '\r')) data[--to] = '\r';
  }
}

void CrLfToLineFeeds(std::string& text) {
  char* const data = text.data();
  const std::size_t size = text.size();
  const char* found = static_cast<const char*>(std::memchr(data, '\r', size));
  if (found == nullptr) return;
  std::size_t to = static_cast<std::size_t>(found - data);
  for (std::size_t from = to; from < size; ++from) {
    // Only a "\r" right before "\n" is dropped, so "a\r\nb\r" becomes "a\nb\r".
    if (data[from] == '\r' && from + 1 < size && data[from + 1] == '\n') continue;
    data[to++] = data[from];
  }
  text.resize(to);
}

}  // namespace quillan::cli
