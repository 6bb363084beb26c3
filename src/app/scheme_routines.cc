#include "app/scheme_routines.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "app/constant_pool.h"
#include "runtime/errors.h"
#include "runtime/secure_memory.h"
#include "runtime/values.h"

namespace quillan::app {

namespace {

using runtime::ArgRecord;

constexpr std::int32_t kCodeMask = 0x81;
constexpr double kTolerance = 1e-7;

// Truncation toward zero as the processor does it: a value outside the 32-bit range (or not
// a number) becomes the "integer indefinite" 0x80000000.
std::int32_t Truncate(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::uint8_t LowByte(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Byte `index` (1-based) of a byte set, read as the compiled code's bounds-tested array
// access does: an index below 1 or past the end is a runtime error.
std::uint8_t ByteAt(const void* bytes, std::int32_t index) {
  if (index < 1) runtime::RuntimeErrorByCode(4);
  if (static_cast<std::size_t>(index) > runtime::BytesLength(bytes)) {
    runtime::RuntimeErrorByCode(1);
  }
  return runtime::BytesData(bytes)[index - 1];
}

std::int32_t BitXor(std::int32_t a, std::int32_t b) {
  return Core(runtime::BitXor, {ArgRecord::Int(a), ArgRecord::Int(b)}).AsInt();
}

double Remainder(double a, double b) {
  return Core(runtime::Remainder, {ArgRecord::Double(a), ArgRecord::Double(b)}).AsDouble();
}

std::int32_t BytesLength(const void* bytes) {
  return Core(runtime::BytesLength, {BytesArg(bytes)}).AsInt();
}

void* ToBytes(const char* text) { return Core(runtime::ToBytes, {TextArg(text)}).AsPointer(); }

char* BytesToText(const void* bytes) {
  return static_cast<char*>(Core(runtime::ToText, {BytesArg(bytes)}).AsPointer());
}

// The byte that ToNumber's value of a code list part truncates to. A part of a well-formed
// list (white space, a sign, up to nine digits) is read here; any other goes through the
// command itself.
std::uint8_t CodeOf(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
  const bool negative = i < part.size() && part[i] == '-';
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) ++i;
  const std::size_t digits = part.size() - i;
  std::int32_t value = 0;
  bool plain = digits >= 1 && digits <= 9;
  for (; plain && i < part.size(); ++i) {
    plain = part[i] >= '0' && part[i] <= '9';
    value = value * 10 + (part[i] - '0');
  }
  if (plain) return LowByte(negative ? -value : value);
  Owned text(runtime::NewText(part));
  return LowByte(Truncate(Core(runtime::ToNumber, {TextArg(text.text())}).AsDouble()));
}

}  // namespace

std::int32_t DigestTypeFor(std::int32_t algorithm) {
  const std::int32_t x = Truncate(19.0 - algorithm - 10.0);
  const std::int32_t y = BitXor(x, 30);
  const double z = Core(runtime::Abs, {ArgRecord::Double(static_cast<double>(y))}).AsDouble();
  if (z - 31.0 > kTolerance) return 23;
  return Truncate(z);
}

char* CodeListEncode(const char* text) {
  // The text is measured once and its bytes are read in place: cutting each byte out with
  // MidText and reading it with CharCode gives the same signed value, but every such call
  // measures the whole text again, which makes the routine quadratic in the length.
  const std::string_view bytes = runtime::TextView(text);
  // Each byte becomes one of 256 numbers: their texts, each with the separator after it, are
  // made once per call, not once per byte, and copied into one buffer as fixed-size words
  // (a number and the separator take at most 8 bytes), which keeps the copy of each out of a
  // general-purpose call.
  constexpr std::size_t kEntry = 8;
  const std::string_view separator = kConstants.code_separator;
  char entries[256][kEntry] = {};
  std::size_t entry_length[256];
  for (std::int32_t c = -128; c < 128; ++c) {
    const std::int32_t b = LowByte(Core(runtime::ToByte, {ArgRecord::Int(c)}).AsInt());
    const std::int32_t v = BitXor(b, kCodeMask);
    Owned number(Core(runtime::ToText, {ArgRecord::Int(v)}));
    const std::string entry = std::string(runtime::TextView(number.text())) + std::string(separator);
    if (entry.size() > kEntry) runtime::RuntimeErrorByCode(1);
    const auto index = static_cast<std::uint8_t>(c);
    entry.copy(entries[index], entry.size());
    entry_length[index] = entry.size();
  }
  std::size_t list_length = 0;
  for (const char byte : bytes) list_length += entry_length[static_cast<std::uint8_t>(byte)];
  std::string list(list_length + kEntry, '\0');
  char* out = list.data();
  for (const char byte : bytes) {
    const auto index = static_cast<std::uint8_t>(byte);
    std::memcpy(out, entries[index], kEntry);
    out += entry_length[index];
  }
  list.resize(static_cast<std::size_t>(out - list.data()));
  // The list without its last separator; the numbers and the separator are ASCII, so this is
  // what LeftText gives for the length less two.
  if (list.size() >= separator.size() && separator.size() == 2) {
    return runtime::NewText(std::string_view(list).substr(0, list.size() - separator.size()));
  }
  Owned whole(runtime::NewText(list));
  const std::int32_t length = Core(runtime::TextLength, {TextArg(whole.text())}).AsInt();
  return static_cast<char*>(
      Core(runtime::LeftText, {TextArg(whole.text()), ArgRecord::Int(length - 2)}).AsPointer());
}

void CodeListParse(const char* text, void** bytes) {
  if (Core(runtime::TextLength, {TextArg(text)}).AsInt() == 0) return;
  const std::string_view list = runtime::TextView(text);
  const std::string_view comma = kConstants.comma;
  // The parts are cut and read in place, as SplitText cuts them (a separator is not looked for
  // in the second byte of a double-byte character) and ToNumber reads them. Making a runtime
  // text of each of the millions of parts of a long list, and converting it through the
  // command, cost most of the time of a decryption.
  std::string parsed;
  parsed.reserve(list.size() / 4 + 1);
  const std::size_t n = list.size();
  std::size_t cut = 0;
  unsigned char all_bytes = 0;
  for (const char c : list) all_bytes |= static_cast<unsigned char>(c);
  if ((all_bytes & 0x80) == 0 && comma.size() == 1) {
    // No double-byte characters: every comma separates.
    while (const void* at = std::memchr(list.data() + cut, comma[0], n - cut)) {
      const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(at) - list.data());
      parsed.push_back(static_cast<char>(CodeOf(list.substr(cut, i - cut))));
      cut = i + 1;
    }
  } else {
    std::size_t i = 0;
    while (n - i >= comma.size()) {
      if (list.compare(i, comma.size(), comma) == 0) {
        parsed.push_back(static_cast<char>(CodeOf(list.substr(cut, i - cut))));
        i += comma.size();
        cut = i;
      } else if (static_cast<std::uint8_t>(list[i]) >= 0x80 && i + 1 < n) {
        i += 2;
      } else {
        ++i;
      }
    }
  }
  if (cut < n) parsed.push_back(static_cast<char>(CodeOf(list.substr(cut))));
  FreeValue(*bytes);
  *bytes = runtime::NewBytes(parsed);
}

char* CodeListDecode(const void* bytes) {
  // The character of each of the 256 byte values, made once per call.
  std::string characters[256];
  for (std::int32_t b = 0; b < 256; ++b) {
    const std::int32_t c = LowByte(BitXor(b, kCodeMask));
    Owned character(Core(runtime::CharOf, {ArgRecord::Byte(static_cast<std::uint8_t>(c))}));
    characters[b] = runtime::TextView(character.text());
  }
  std::string decoded;
  decoded.reserve(runtime::BytesLength(bytes));
  for (const std::uint8_t b : runtime::BytesView(bytes)) decoded.append(characters[b]);
  return runtime::NewText(decoded);
}

char* PairEncode(const void* data, const void* password) {
  Owned alphabet(ToBytes(kConstants.pair_alphabet));
  const std::int32_t base = BytesLength(alphabet.get());
  const std::int32_t kl = BytesLength(password);
  const std::int32_t n = BytesLength(data);
  // Without a password byte to mix in there is nothing to encode with (the remainder by the
  // password length would divide by zero): the result is the empty text.
  if (kl == 0) return nullptr;
  // The two characters of each of the 256 values b (first the one for b mod base, then the
  // one for b div base), worked out once per call instead of once per data byte.
  char pair_of[256][2];
  for (std::int32_t b = 0; b < 256; ++b) {
    const std::int32_t q = Truncate(b / static_cast<double>(base) + 1.0);
    const std::int32_t r = Truncate(Remainder(b, base) + 1.0);
    pair_of[b][0] = static_cast<char>(ByteAt(alphabet.get(), r));
    pair_of[b][1] = static_cast<char>(ByteAt(alphabet.get(), q));
  }
  const std::uint8_t* bytes = runtime::BytesData(data);
  const std::uint8_t* key = runtime::BytesData(password);
  // The pairs mix the data with the password bytes; in normal mode the data is the
  // plaintext, so the buffer is wiped like a secret.
  runtime::SecretString pairs(static_cast<std::size_t>(n) * 2, '\0');
  // The password byte index runs 1, 2, ..., kl, 1, 2, ...: the remainder of i by kl, with kl
  // in place of 0.
  std::int32_t t = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    t = t == kl ? 1 : t + 1;
    const std::uint8_t b = bytes[i] ^ key[t - 1];
    pairs[2 * static_cast<std::size_t>(i)] = pair_of[b][0];
    pairs[2 * static_cast<std::size_t>(i) + 1] = pair_of[b][1];
  }
  // The text of the pairs' byte set is the pairs themselves (alphabet characters, never a
  // NUL); made directly, it spares two copies of a text twice the data's length.
  return runtime::NewText(pairs.view());
}

char* PairDecode(const void* pairs, const void* password) {
  Owned alphabet(ToBytes(kConstants.pair_alphabet));
  const std::int32_t kl = BytesLength(password);
  const std::int32_t m = BytesLength(pairs);
  Owned out(Core(runtime::BlankBytes, {ArgRecord::Int(m + 1)}));
  if (std::fabs(Remainder(m, 2.0)) > kTolerance) return nullptr;
  if (kl == 0) return nullptr;  // no password byte to take off: nothing to decode
  const std::int32_t base = BytesLength(alphabet.get());
  // Where FindBytes finds each of the 256 byte values in the alphabet (-1: nowhere), asked
  // once per value rather than once per character.
  std::int32_t position[256];
  {
    const std::uint8_t zero = 0;
    Owned one(runtime::NewBytes(std::span<const std::uint8_t>(&zero, 1)));
    for (std::int32_t b = 0; b < 256; ++b) {
      runtime::MutableBytesData(one.get())[0] = static_cast<std::uint8_t>(b);
      position[b] =
          Core(runtime::FindBytes, {BytesArg(alphabet.get()), BytesArg(one.get())}).AsInt();
    }
  }
  const std::uint8_t* in = runtime::BytesData(pairs);
  const std::uint8_t* key = runtime::BytesData(password);
  std::uint8_t* o = runtime::MutableBytesData(out.get());
  // ki runs 1, 2, ..., kl, 1, ...; the remainder of ki by kl + 1 is ki itself.
  std::int32_t ki = 1;
  for (std::int32_t i = 0; i < m; i += 2) {
    const std::int32_t p1 = position[in[i]];
    const std::int32_t p2 = position[in[i + 1]];
    if (ki > kl) ki = 1;
    const std::int32_t v = Truncate((p2 - 1) * static_cast<double>(base) + p1 - 1);
    o[i / 2] = LowByte(v ^ key[ki - 1]);
    ++ki;
  }
  // The text of the byte set, which ends at its first NUL, made without the two copies
  // that converting the whole byte set would take.
  const std::span<const std::uint8_t> decoded = runtime::BytesView(out.get());
  const void* nul = std::memchr(decoded.data(), 0, decoded.size());
  const std::size_t length = nul == nullptr ? decoded.size()
                                            : static_cast<const std::uint8_t*>(nul) - decoded.data();
  return runtime::NewText(
      std::string_view(reinterpret_cast<const char*>(decoded.data()), length));
}

char* EncryptNormal(const char* input, const char* password, std::int32_t algorithm) {
  Owned input_bytes(ToBytes(input));
  Owned password_bytes(ToBytes(password));
  Owned pairs(PairEncode(input_bytes.get(), password_bytes.get()));
  Owned key(Hashbin(password_bytes.get(), DigestTypeFor(algorithm)));
  Owned pair_bytes(ToBytes(pairs.text()));
  Owned ciphertext(Encodebin(pair_bytes.get(), key.text(), algorithm));
  return CodeListEncode(ciphertext.text());
}

char* EncryptStrengthened(const char* input, const char* password, std::int32_t algorithm) {
  Owned password_bytes(ToBytes(password));
  Owned key(Hashbin(password_bytes.get(), DigestTypeFor(algorithm)));
  Owned input_bytes(ToBytes(input));
  Owned ciphertext(Encodebin(input_bytes.get(), key.text(), algorithm));
  Owned list(CodeListEncode(ciphertext.text()));
  Owned list_bytes(ToBytes(list.text()));
  return PairEncode(list_bytes.get(), password_bytes.get());
}

char* DecryptNormal(const char* input, const char* password, std::int32_t algorithm) {
  void* codes = nullptr;
  CodeListParse(input, &codes);
  Owned parsed(codes);
  Owned ciphertext(CodeListDecode(parsed.get()));
  Owned password_bytes(ToBytes(password));
  Owned key(Hashbin(password_bytes.get(), DigestTypeFor(algorithm)));
  Owned plain(Decodebin(ciphertext.text(), key.text(), algorithm));
  return PairDecode(plain.get(), password_bytes.get());
}

char* DecryptStrengthened(const char* input, const char* password, std::int32_t algorithm) {
  Owned input_bytes(ToBytes(input));
  Owned password_bytes(ToBytes(password));
  Owned list(PairDecode(input_bytes.get(), password_bytes.get()));
  void* codes = nullptr;
  CodeListParse(list.text(), &codes);
  Owned parsed(codes);
  Owned ciphertext(CodeListDecode(parsed.get()));
  Owned key(Hashbin(password_bytes.get(), DigestTypeFor(algorithm)));
  Owned plain(Decodebin(ciphertext.text(), key.text(), algorithm));
  return BytesToText(plain.get());
}

}  // namespace quillan::app
