/*
 * Reads known-answer vector files into records of field and value strings, converts between hex
 * and bytes, and runs block cipher and digest objects against the records. LoadVectors is the one
 * parser, and LoadHashVectors turns its records into messages with their repeats. The two runners
 * check objects from a caller's factory through gtest expectations. Parse errors and empty
 * sections throw std::runtime_error.
 */
#include "support/vector_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace quillan::testing {

namespace {

// Strips spaces, tabs and carriage returns from both ends. A line holding nothing but those gives
// the empty string, which the parser takes as a record break.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

std::vector<VectorRecord> LoadVectors(const std::string& file, const std::string& section) {
  // QUILLAN_VECTOR_DIR must be defined at build time; file is joined to it with a slash.
  const std::string path = std::string(QUILLAN_VECTOR_DIR) + "/" + file;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open vector file " + path);
  std::vector<VectorRecord> records;
  VectorRecord current;
  std::string current_section;
  // Keeps the record only when it has fields and the section being read is the one asked for, then
  // starts a new record either way.
  auto flush = [&] {
    if (!current.empty() && current_section == section) records.push_back(current);
    current.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    const std::string text = Trim(line);
    if (text.empty()) {
      flush();
      continue;
    }
    // A comment line neither ends nor adds to the current record.
    if (text[0] == '#') continue;
    if (text.front() == '[' && text.back() == ']') {
      flush();
      current_section = text.substr(1, text.size() - 2);
      continue;
    }
    const auto eq = text.find('=');
    if (eq == std::string::npos) throw std::runtime_error("bad line in " + path + ": " + text);
    const std::string field = Trim(std::string_view(text).substr(0, eq));
    const std::string value = Trim(std::string_view(text).substr(eq + 1));
    // A field already in the record starts the next record, so records need no blank line between
    // them. For example, in Key, In, Out, Key, the second Key begins a second record.
    if (current.count(field)) flush();
    current[field] = value;
  }
  flush();
  // A missing section and a section without fields both end here.
  if (records.empty()) throw std::runtime_error("no vectors in [" + section + "] of " + path);
  return records;
}

Bytes HexToBytes(std::string_view hex) {
  Bytes out;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // high holds a first digit that waits for its partner, or -1. Digits pair up across skipped
  // characters, so "a5 3c" gives 0xA5 0x3C.
  int high = -1;
  for (char c : hex) {
    const int v = nibble(c);
    if (v < 0) continue;  // spaces and separators are allowed inside long values
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) throw std::runtime_error("odd number of hex digits");
  return out;
}

// The output is lower-case, with two digits per byte and the high nibble first.
std::string BytesToHex(const std::uint8_t* data, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 15]);
  }
  return out;
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

void RunBlockCipherVectors(const std::string& file, const std::string& section,
                           const std::function<std::unique_ptr<BlockCipher>()>& make) {
  const auto records = LoadVectors(file, section);
  auto cipher = make();
  for (const auto& record : records) {
    const Bytes key = HexToBytes(record.at("Key"));
    const Bytes plain = HexToBytes(record.at("In"));
    const Bytes expected = HexToBytes(record.at("Out"));
    // KeyBits, when present, replaces 8 times the key's byte count as the bit length passed to
    // Init.
    const std::uint32_t bits = record.count("KeyBits")
                                   ? static_cast<std::uint32_t>(std::stoul(record.at("KeyBits")))
                                   : static_cast<std::uint32_t>(key.size() * 8);
    SCOPED_TRACE(section + " Key=" + record.at("Key") + " In=" + record.at("In"));
    // ASSERT returns from the whole function, so a record that is not exactly one block ends the
    // run.
    ASSERT_EQ(plain.size() * 8, cipher->BlockSize());
    for (int round = 0; round < 2; ++round) {  // the second round re-keys after a wipe
      cipher->Init(key.data(), bits);
      Bytes out(plain.size());
      cipher->EncryptECB(plain.data(), out.data());
      EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
      Bytes back(plain.size());
      cipher->DecryptECB(out.data(), back.data());
      EXPECT_EQ(BytesToHex(back), BytesToHex(plain));
      Bytes in_place = plain;
      cipher->EncryptECB(in_place.data(), in_place.data());
      EXPECT_EQ(BytesToHex(in_place), BytesToHex(expected));
      cipher->DecryptECB(in_place.data(), in_place.data());
      EXPECT_EQ(BytesToHex(in_place), BytesToHex(plain));
      cipher->Wipe();
      // After Wipe, both directions must throw BlockCipherError until the next Init.
      EXPECT_THROW(cipher->EncryptECB(plain.data(), out.data()), BlockCipherError);
      EXPECT_THROW(cipher->DecryptECB(plain.data(), out.data()), BlockCipherError);
    }
  }
}

std::vector<HashVector> LoadHashVectors(const std::string& file, const std::string& section) {
  std::vector<HashVector> vectors;
  for (const auto& record : LoadVectors(file, section)) {
    // Text, taken as its raw characters, wins over In when both are present; the label makes the
    // same choice.
    const Bytes unit =
        record.count("Text") ? ToBytes(record.at("Text")) : HexToBytes(record.at("In"));
    const std::size_t repeat = record.count("Repeat") ? std::stoul(record.at("Repeat")) : 1;
    HashVector vector;
    vector.label = record.count("Text") ? record.at("Text") : record.at("In");
    // Repeat copies the unit that many times, so Repeat 0 gives an empty message.
    vector.message.reserve(unit.size() * repeat);
    for (std::size_t i = 0; i < repeat; ++i) {
      vector.message.insert(vector.message.end(), unit.begin(), unit.end());
    }
    // Decoding and re-encoding Out makes the expected text lower-case and free of separators, to
    // match BytesToHex of a digest.
    vector.expected = BytesToHex(HexToBytes(record.at("Out")));
    vectors.push_back(std::move(vector));
  }
  return vectors;
}

void RunHashVectors(const std::string& file, const std::string& section,
                    const std::function<std::unique_ptr<Hash>()>& make) {
  for (const HashVector& vector : LoadHashVectors(file, section)) {
    const Bytes& message = vector.message;
    const std::string& expected = vector.expected;
    SCOPED_TRACE(section + " " + vector.label);
    // A fresh object for each vector; its HashSize in bits sets the digest buffer.
    auto hash = make();
    Bytes digest(static_cast<std::size_t>(hash->HashSize()) / 8);
    hash->Init();
    hash->Update(message.data(), message.size());
    hash->Final(digest.data());
    EXPECT_EQ(BytesToHex(digest), expected);
    EXPECT_FALSE(hash->Initialized());
    // Uneven pieces cross every block boundary in a different place.
    hash->Init();
    std::size_t pos = 0;
    // Each next piece size is step * 3 % 97 + 1, which gives 1, 4, 13, 40, 24, 73, 26, 79 and so
    // on, always between 1 and 97. The last piece is cut to what remains.
    for (std::size_t step = 1; pos < message.size(); step = step * 3 % 97 + 1) {
      const std::size_t n = std::min(step, message.size() - pos);
      hash->Update(message.data() + pos, n);
      pos += n;
    }
    hash->Final(digest.data());
    EXPECT_EQ(BytesToHex(digest), expected);
  }
}

}  // namespace quillan::testing
