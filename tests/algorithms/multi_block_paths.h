// Holds each many-block path of a 64-bit block cipher to the class's one-block transform on
// random keys of every size and random data: counts from 0 to a few hundred blocks (so that
// every step width and every tail of a path runs), in place and out of place, at misaligned
// addresses, in both directions. Shared by the <cipher>_multi_test programs.
#ifndef QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PATHS_H_
#define QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PATHS_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/random_bytes.h"

namespace quillan::testing {

inline constexpr std::size_t kPathCounts[] = {0,  1,  2,  3,  4,  5,  7,  8,   9,   15,  16, 17,
                                             23, 31, 32, 33, 47, 48, 63, 64, 65, 96, 127, 129, 300};

// paths: a range of path identifiers; available(path) says whether the processor runs one;
// run(cipher, path, encrypt, in, out, count) runs it. key_bits lists the key sizes to key with
// (each with keys_per_size random keys).
template <typename Cipher, typename Paths, typename Available, typename Run>
void ExpectPathsMatchOneBlock(const Paths& paths, Available available, Run run,
                              const std::vector<std::uint32_t>& key_bits, int keys_per_size,
                              std::uint32_t seed) {
  std::mt19937 rng(seed);
  Cipher cipher;
  for (const auto path : paths) {
    if (!available(path)) {
      std::printf("path %d: not on this processor\n", static_cast<int>(path));
      continue;
    }
    for (const std::uint32_t bits : key_bits) {
      for (int k = 0; k < keys_per_size; ++k) {
        const Bytes key = RandomBytes(rng, (bits + 7) / 8);
        cipher.Init(key.data(), bits);
        for (const std::size_t count : kPathCounts) {
          const std::size_t size = 8 * count;
          const std::size_t offset = rng() % 8;
          Bytes plain = RandomBytes(rng, size);
          // Zero words are edge cases of several ciphers (IDEA's multiplication, for one).
          for (std::size_t i = 0; i + 1 < size; i += 2) {
            if (rng() % 8 == 0) plain[i] = plain[i + 1] = 0;
          }
          Bytes expected(size);
          for (std::size_t i = 0; i < size; i += 8) {
            cipher.EncryptECB(plain.data() + i, expected.data() + i);
          }
          const std::string where = "path " + std::to_string(static_cast<int>(path)) +
                                    ", key bits " + std::to_string(bits) + ", count " +
                                    std::to_string(count) + ", offset " + std::to_string(offset);
          // Out of place, both buffers misaligned by offset (and the output by one more).
          Bytes in_buffer(size + 16), out_buffer(size + 16, 0xA5);
          std::copy(plain.begin(), plain.end(), in_buffer.begin() + offset);
          run(cipher, path, true, in_buffer.data() + offset, out_buffer.data() + offset + 1,
              count);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out_buffer.begin() + offset + 1))
              << where;
          ASSERT_EQ(0xA5, out_buffer[offset + 1 + size]) << where << ": wrote past the end";
          // In place, back to the plaintext.
          run(cipher, path, false, out_buffer.data() + offset + 1,
              out_buffer.data() + offset + 1, count);
          ASSERT_TRUE(std::equal(plain.begin(), plain.end(), out_buffer.begin() + offset + 1))
              << where;
          // In place forwards, out of place backwards.
          run(cipher, path, true, in_buffer.data() + offset, in_buffer.data() + offset, count);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(), in_buffer.begin() + offset))
              << where;
          Bytes decrypted(size + 1);
          run(cipher, path, false, in_buffer.data() + offset, decrypted.data() + 1, count);
          ASSERT_TRUE(std::equal(plain.begin(), plain.end(), decrypted.begin() + 1)) << where;
        }
      }
    }
  }
}

// CBC and 8-bit CFB encryption (which some classes run on their own serial path) against the
// same modes spelled out over the one-block transform: a chain of calls of random lengths,
// partial final blocks included, each call's output and the chaining value it leaves.
template <typename Cipher>
void ExpectSerialModesMatchOneBlock(const std::vector<std::uint32_t>& key_bits,
                                    std::uint32_t seed) {
  std::mt19937 rng(seed);
  Cipher cipher;
  for (const std::uint32_t bits : key_bits) {
    const Bytes key = RandomBytes(rng, (bits + 7) / 8);
    cipher.Init(key.data(), bits);
    for (const bool cfb : {false, true}) {
      cipher.Reset();
      std::uint8_t cv[8];
      cipher.GetChainValue(cv);
      for (int call = 0; call < 8; ++call) {
        const Bytes plain = RandomBytes(rng, rng() % 41);
        Bytes expected(plain.size());
        std::size_t i = 0;
        if (cfb) {
          for (; i < plain.size(); ++i) {
            std::uint8_t keystream[8];
            cipher.EncryptECB(cv, keystream);
            expected[i] = plain[i] ^ keystream[0];
            std::memmove(cv, cv + 1, 7);
            cv[7] = expected[i];
          }
        } else {
          for (; i + 8 <= plain.size(); i += 8) {
            for (int j = 0; j < 8; ++j) cv[j] ^= plain[i + j];
            cipher.EncryptECB(cv, cv);
            std::memcpy(expected.data() + i, cv, 8);
          }
          if (i < plain.size()) {
            cipher.EncryptECB(cv, cv);
            for (std::size_t j = i; j < plain.size(); ++j) expected[j] = plain[j] ^ cv[j - i];
          }
        }
        Bytes out(plain.size() + 1);
        if (cfb) {
          cipher.EncryptCFB8bit(plain.data(), out.data() + 1, plain.size());
        } else {
          cipher.EncryptCBC(plain.data(), out.data() + 1, plain.size());
        }
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + 1))
            << (cfb ? "CFB8" : "CBC") << ", key bits " << bits << ", call " << call;
        std::uint8_t chain_value[8];
        cipher.GetChainValue(chain_value);
        ASSERT_EQ(0, std::memcmp(chain_value, cv, 8))
            << (cfb ? "CFB8" : "CBC") << ", key bits " << bits << ", call " << call;
      }
    }
  }
}

// Every whole-byte key size from 8 bits to max_bits.
inline std::vector<std::uint32_t> WholeByteKeySizes(std::uint32_t max_bits) {
  std::vector<std::uint32_t> sizes;
  for (std::uint32_t bits = 8; bits <= max_bits; bits += 8) sizes.push_back(bits);
  return sizes;
}

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_ALGORITHMS_MULTI_BLOCK_PATHS_H_
