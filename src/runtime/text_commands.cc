// The text commands: TrimSpaces, TextLength, MidText, LeftText, CharCode, CharOf, SplitText.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/byte_search.h"
#include "runtime/core_commands.h"
#include "runtime/values.h"

namespace quillan::runtime {

namespace {

// Optional arguments left out arrive with tag 0 (or are beyond the count).
bool Given(std::int32_t count, const ArgRecord* args, int i) {
  // Counts an argument as given only when it is within the count and its tag is not kTagNone.
  return i < count && args[i].tag != kTagNone;
}

std::string_view TextArg(std::int32_t count, const ArgRecord* args, int i) {
  return i < count ? TextView(args[i].AsText()) : std::string_view();
}

void SetText(ArgRecord* result, std::string_view bytes) {
  result->SetValue(reinterpret_cast<std::uintptr_t>(NewText(bytes)));
  result->tag = kTagText;
}

void SetInt(ArgRecord* result, std::int32_t v) { *result = ArgRecord::Int(v); }

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

constexpr std::uint8_t kFullWidthSpaceByte = 0xA1;

}  // namespace

void TrimSpaces(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string_view text = TextArg(count, args, 0);
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::size_t n = text.size();
  auto full_width_space = [&](std::size_t i) {
    return at(i) == kFullWidthSpaceByte && i + 1 < n && at(i + 1) == kFullWidthSpaceByte;
  };
  std::size_t begin = 0;
  // Leading spaces go one ASCII space or one 0xA1 0xA1 pair at a time; any other byte ends the
  // run.
  while (begin < n) {
    if (at(begin) == ' ') {
      ++begin;
    } else if (full_width_space(begin)) {
      begin += 2;
    } else {
      break;
    }
  }
  // Walk character by character so that a trail byte is never taken for a space.
  std::size_t end = begin;
  std::size_t i = begin;
  while (i < n) {
    if (at(i) == ' ') {
      ++i;
    } else if (at(i) >= 0x80) {
      if (i + 1 == n) {
        // A double-byte character cut in half: drop its lead byte, keep what precedes it.
        end = i;
        break;
      }
      bool space = full_width_space(i);
      i += 2;
      // Only a double-byte character other than a full-width space moves end: "ab" then 0xA1 0xA1
      // then ' ' keeps end at 2.
      if (!space) end = i;
    } else {
      end = ++i;
    }
  }
  SetText(result, text.substr(begin, end - begin));
}

void TextLength(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  // The length is in bytes, so each double-byte character counts two.
  SetInt(result, static_cast<std::int32_t>(TextArg(count, args, 0).size()));
}

void MidText(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string_view text = TextArg(count, args, 0);
  // Made 0-based in 64 bits so a start of INT32_MIN cannot overflow; a left-out start becomes -1
  // and is refused.
  std::int64_t p = std::int64_t{count > 1 ? args[1].AsInt() : 0} - 1;
  std::int64_t length = count > 2 ? args[2].AsInt() : 0;
  auto n = static_cast<std::int64_t>(text.size());
  result->tag = kTagText;
  // A start past the end or a length of 0 or less leaves only the text tag set; substr trims long
  // lengths: "abcdef", 3, 10 gives "cdef".
  if (p < 0 || p >= n || length <= 0) return;
  SetText(result, text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(length)));
}

void LeftText(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string_view text = TextArg(count, args, 0);
  std::int32_t length = count > 1 ? args[1].AsInt() : 0;
  result->tag = kTagText;
  if (length <= 0) return;
  SetText(result, text.substr(0, static_cast<std::size_t>(length)));
}

void CharCode(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string_view text = TextArg(count, args, 0);
  std::int64_t position = Given(count, args, 1) ? args[1].AsInt() : 1;
  std::int32_t code = 0;
  if (position >= 1 && position <= static_cast<std::int64_t>(text.size())) {
    // The byte is read as signed, so bytes from 0x80 give negative codes: 0xB0 gives -80; a
    // position outside 1..size gives 0.
    code = static_cast<std::int8_t>(text[static_cast<std::size_t>(position - 1)]);
  }
  SetInt(result, code);
}

void CharOf(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  // Only the low byte of the code is used: 321 (0x141) gives "A"; a zero byte makes no text.
  char byte = count > 0 ? static_cast<char>(args[0].low & 0xFF) : '\0';
  result->tag = kTagText;
  if (byte != '\0') SetText(result, std::string_view(&byte, 1));
}

void SplitText(ArgRecord* result, std::int32_t count, ArgRecord* args) {
  std::string_view text = TextArg(count, args, 0);
  // A separator that is given but empty is not replaced by the comma; it keeps the whole text as
  // one part.
  std::string_view separator = Given(count, args, 1) ? TextArg(count, args, 1) : ",";
  std::size_t limit = SIZE_MAX;
  if (Given(count, args, 2)) limit = args[2].AsInt() < 0 ? 0 : args[2].AsInt();

  std::vector<std::string_view> parts;
  if (!text.empty() && limit > 0) {
    if (separator.empty()) {
      parts.push_back(text);
    } else {
      std::vector<bool> match = MatchStarts(Bytes(text), Bytes(separator));
      // At most one part per match and one for the rest: reserving that once keeps a long
      // text from moving the part list again and again.
      parts.reserve(static_cast<std::size_t>(std::count(match.begin(), match.end(), true)) + 1);
      std::size_t n = text.size();
      std::size_t cut = 0;
      std::size_t i = 0;
      // Stops once fewer bytes remain than the separator holds or limit parts exist: "a,b,c" with
      // limit 2 gives "a" and "b", and "c" is dropped below.
      while (n - i >= separator.size() && parts.size() < limit) {
        if (match[i]) {
          parts.push_back(text.substr(cut, i - cut));
          i += separator.size();
          cut = i;
        } else if (static_cast<std::uint8_t>(text[i]) >= 0x80 && i + 1 < n) {
          i += 2;
        } else {
          ++i;
        }
      }
      // A text ending in the separator adds no empty last part; an empty part inside, as in ",a",
      // becomes a null text.
      if (cut < n && parts.size() < limit) parts.push_back(text.substr(cut));
    }
  }
  // One dimension of pointer-sized elements, one text per part; no parts gives an empty array.
  void* array = NewArray1(parts.size(), sizeof(char*));
  for (std::size_t k = 0; k < parts.size(); ++k) SetArrayPointer(array, k, NewText(parts[k]));
  result->SetValue(reinterpret_cast<std::uintptr_t>(array));
  result->tag = kTagText | kTagArrayFlag;
}

}  // namespace quillan::runtime
