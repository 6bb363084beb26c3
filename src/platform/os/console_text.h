// Text between a program's UTF-8 streams and a console that speaks UTF-16 (the Windows
// console), in pieces of any size: a character split between two pieces is joined, so that a
// stream can be converted as it is written or read. Header only and free of any system call,
// so that the same rules run (and are tested) everywhere.
#ifndef QUILLAN_PLATFORM_OS_CONSOLE_TEXT_H_
#define QUILLAN_PLATFORM_OS_CONSOLE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillan::os {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-16 units of code point c (at most U+10FFFF, no surrogate) through put.
template <typename Put>
void PutUtf16(char32_t c, Put&& put) {
  if (c < 0x10000) {
    put(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    put(static_cast<char16_t>(0xD800 + (c >> 10)));
    put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Appends the UTF-8 bytes of code point c through put.
template <typename Put>
void PutUtf8(char32_t c, Put&& put) {
  if (c < 0x80) {
    put(static_cast<char>(c));
  } else if (c < 0x800) {
    put(static_cast<char>(0xC0 | (c >> 6)));
    put(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    put(static_cast<char>(0xE0 | (c >> 12)));
    put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    put(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    put(static_cast<char>(0xF0 | (c >> 18)));
    put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    put(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// UTF-8 bytes in pieces to UTF-16 units. A byte that starts no valid character (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a sequence cut off
// by a byte that does not continue it) becomes one U+FFFD and decoding goes on at the next
// byte, as the program does with GBK. The bytes of a character that a piece leaves
// unfinished wait for the next piece, or for Finish.
class Utf8ToUtf16 {
 public:
  template <typename Put>
  void Feed(std::string_view bytes, Put&& put) {
    for (const char byte : bytes) Take(static_cast<unsigned char>(byte), put);
  }

  // The end of the stream: an unfinished character's bytes become one U+FFFD each.
  template <typename Put>
  void Finish(Put&& put) {
    for (std::size_t i = 0; i < held_; ++i) PutUtf16(kReplacementCharacter, put);
    held_ = 0;
  }

  bool pending() const { return held_ != 0; }

 private:
  // The length of the character that lead starts, or 0 when it starts none.
  static std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
  }

  // Whether the second byte b may follow lead (this rules out overlong forms, surrogates and
  // values past U+10FFFF as soon as they can be seen).
  static bool SecondByteFits(unsigned char lead, unsigned char b) {
    if (b < 0x80 || b > 0xBF) return false;
    if (lead == 0xE0) return b >= 0xA0;
    if (lead == 0xED) return b <= 0x9F;
    if (lead == 0xF0) return b >= 0x90;
    if (lead == 0xF4) return b <= 0x8F;
    return true;
  }

  template <typename Put>
  void Take(unsigned char b, Put& put) {
    if (held_ != 0) {
      const bool fits = held_ == 1 ? SecondByteFits(bytes_[0], b) : (b >= 0x80 && b <= 0xBF);
      if (fits) {
        bytes_[held_++] = b;
        if (held_ == SequenceLength(bytes_[0])) Emit(put);
        return;
      }
      // The held bytes start no character: the first becomes U+FFFD, and the rest (which are
      // continuation bytes, starting none either) one U+FFFD each.
      Finish(put);
    }
    const std::size_t length = SequenceLength(b);
    if (length == 0) {
      PutUtf16(kReplacementCharacter, put);
    } else if (length == 1) {
      put(static_cast<char16_t>(b));
    } else {
      bytes_[0] = b;
      held_ = 1;
    }
  }

  template <typename Put>
  void Emit(Put& put) {
    char32_t c;
    switch (held_) {
      case 2:
        c = (char32_t{bytes_[0]} & 0x1F) << 6 | (bytes_[1] & 0x3F);
        break;
      case 3:
        c = (char32_t{bytes_[0]} & 0x0F) << 12 | (char32_t{bytes_[1]} & 0x3F) << 6 |
            (bytes_[2] & 0x3F);
        break;
      default:
        c = (char32_t{bytes_[0]} & 0x07) << 18 | (char32_t{bytes_[1]} & 0x3F) << 12 |
            (char32_t{bytes_[2]} & 0x3F) << 6 | (bytes_[3] & 0x3F);
        break;
    }
    held_ = 0;
    PutUtf16(c, put);
  }

  unsigned char bytes_[4] = {};
  std::size_t held_ = 0;
};

// UTF-16 units in pieces to UTF-8 bytes; a lone surrogate becomes U+FFFD. A high surrogate
// that ends a piece waits for the next one, or for Finish.
class Utf16ToUtf8 {
 public:
  template <typename Unit, typename Put>
  void Feed(const Unit* units, std::size_t n, Put&& put) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units");
    for (std::size_t i = 0; i < n; ++i) Take(static_cast<char16_t>(units[i]), put);
  }

  template <typename Put>
  void Finish(Put&& put) {
    if (high_ != 0) PutUtf8(kReplacementCharacter, put);
    high_ = 0;
  }

 private:
  template <typename Put>
  void Take(char16_t u, Put& put) {
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (high_ != 0) {
        PutUtf8(0x10000 + ((char32_t{high_} - 0xD800) << 10) + (u - 0xDC00), put);
        high_ = 0;
      } else {
        PutUtf8(kReplacementCharacter, put);
      }
      return;
    }
    Finish(put);
    if (u >= 0xD800 && u <= 0xDBFF) {
      high_ = u;
    } else {
      PutUtf8(u, put);
    }
  }

  char16_t high_ = 0;
};

// What a program reads from a console in pieces, made what it reads from a Unix terminal:
// UTF-8, each line ending in "\n" where the console gives "\r\n", and the input's end where
// the user types Ctrl+Z (U+001A; what follows it on its line is dropped, as the C library's
// text mode does).
class ConsoleInputText {
 public:
  // Converts units into out. Returns false once the input has ended (a Ctrl+Z); later calls
  // add nothing.
  template <typename Unit>
  bool Feed(const Unit* units, std::size_t n, std::string& out) {
    auto put = [&out](char c) { out.push_back(c); };
    for (std::size_t i = 0; i < n && !ended_; ++i) {
      const char16_t u = static_cast<char16_t>(units[i]);
      if (carriage_return_) {
        carriage_return_ = false;
        if (u != u'\n') put('\r');
      }
      if (u == 0x1A) {
        Finish(out);
        ended_ = true;
      } else if (u == u'\r') {
        decoder_.Finish(put);
        carriage_return_ = true;
      } else {
        decoder_.Feed(&u, 1, put);
      }
    }
    return !ended_;
  }

  // The end of the console's input: what is still held goes out.
  void Finish(std::string& out) {
    auto put = [&out](char c) { out.push_back(c); };
    decoder_.Finish(put);
    if (carriage_return_) put('\r');
    carriage_return_ = false;
  }

  bool ended() const { return ended_; }

 private:
  Utf16ToUtf8 decoder_;
  bool carriage_return_ = false;
  bool ended_ = false;
};

// A line typed at a console's password prompt, as UTF-8 without its line break, given in
// pieces: it ends at the "\n" of the console's "\r\n", or at a Ctrl+Z (the console's end of
// input); a "\r" inside the line stays, as it would on a Unix terminal.
class PromptLineText {
 public:
  // Takes units up to the line's end; true once the line has ended (the units after its end
  // are not taken).
  template <typename Unit, typename Put>
  bool Feed(const Unit* units, std::size_t n, Put&& put) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units");
    for (std::size_t i = 0; i < n && !ended_; ++i) {
      const char16_t u = static_cast<char16_t>(units[i]);
      if (u == u'\n' || u == 0x1A) {
        ended_ = true;
        break;
      }
      if (carriage_return_) {
        decoder_.Finish(put);
        put('\r');
      }
      carriage_return_ = u == u'\r';
      if (!carriage_return_) decoder_.Feed(&u, 1, put);
    }
    return ended_;
  }

  // The end of the line (or of the console's input): what is held goes out, but for a "\r"
  // that would have come before the "\n".
  template <typename Put>
  void Finish(Put&& put) {
    decoder_.Finish(put);
    carriage_return_ = false;
  }

 private:
  Utf16ToUtf8 decoder_;
  bool carriage_return_ = false;
  bool ended_ = false;
};

}  // namespace quillan::os

#endif  // QUILLAN_PLATFORM_OS_CONSOLE_TEXT_H_
