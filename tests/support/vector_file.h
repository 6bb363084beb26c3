// Known-answer vectors kept as data: tests/vectors/<unit>.vec holds sections "[Name]" and
// in each section records of "Field = value" lines, one record ending where a field repeats
// or a blank line falls. Lines starting with "#" are comments.
#ifndef QUILLAN_TESTS_SUPPORT_VECTOR_FILE_H_
#define QUILLAN_TESTS_SUPPORT_VECTOR_FILE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cryptolib/frame/block_cipher.h"
#include "cryptolib/frame/cipher.h"
#include "cryptolib/frame/hash.h"

namespace quillan::testing {

using Bytes = std::vector<std::uint8_t>;
using VectorRecord = std::map<std::string, std::string>;

// Records of one section of a vector file in tests/vectors (file name without directory).
std::vector<VectorRecord> LoadVectors(const std::string& file, const std::string& section);

Bytes HexToBytes(std::string_view hex);
std::string BytesToHex(const std::uint8_t* data, std::size_t n);
inline std::string BytesToHex(const Bytes& b) { return BytesToHex(b.data(), b.size()); }
Bytes ToBytes(std::string_view text);

// Block cipher records: Key, In, Out, optional KeyBits (default: 8 x key bytes).
// Checks encryption and decryption, in place and out of place, that the object refuses
// work after Wipe, and that re-keying after a wipe gives the same results.
void RunBlockCipherVectors(const std::string& file, const std::string& section,
                           const std::function<std::unique_ptr<BlockCipher>()>& make);

// Digest records: In (hex) or Text (plain ASCII), optional Repeat (count), Out (hex).
struct HashVector {
  std::string label;  // the record's In or Text
  Bytes message;      // with the repeats
  std::string expected;  // lower-case hex
};
std::vector<HashVector> LoadHashVectors(const std::string& file, const std::string& section);

// Each message of the digest records is fed whole and then in uneven pieces.
void RunHashVectors(const std::string& file, const std::string& section,
                    const std::function<std::unique_ptr<Hash>()>& make);

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_SUPPORT_VECTOR_FILE_H_
