// The frame's modes that hand many blocks to the algorithm at once (CBC and block-CFB
// decryption in chunks, 8-bit CFB decryption in windows of registers, CTR) held to the modes
// run one block at a time, for a 64-bit and a 128-bit block. The cipher under test is a small
// keyed permutation whose many-block transform runs its blocks last to first, so that a mode
// that leans on the order (or reads a block after the transform overwrote it in place) shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cryptolib/frame/sized_block_cipher.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::RandomBytes;

// A keyed byte-mixing permutation of B-byte blocks: each step adds a keyed function of the
// byte before, so it runs backwards by subtracting in reverse order.
template <std::size_t B>
class ToyCipher final : public SizedBlockCipher<B> {
 public:
  ~ToyCipher() override { this->Wipe(); }
  std::int32_t Id() const override { return 1000; }
  std::string_view Algorithm() const override { return "Toy"; }
  std::uint32_t MaxKeySize() const override { return 8 * B; }

  // The most blocks the modes handed over in one call.
  std::size_t widest_call() const { return widest_call_; }

 protected:
  void ExpandKey(const std::uint8_t* key, std::uint32_t size_bits) override {
    std::memset(key_, 0, B);
    std::memcpy(key_, key, size_bits / 8);
  }
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    std::uint8_t x[B];
    for (std::size_t i = 0; i < B; ++i) x[i] = in[i] ^ key_[i];
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < B; ++i) x[i] += Mix(x[(i + B - 1) % B], i, round);
    }
    std::memcpy(out, x, B);
  }
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    std::uint8_t x[B];
    std::memcpy(x, in, B);
    for (int round = 2; round >= 0; --round) {
      for (std::size_t i = B; i-- > 0;) x[i] -= Mix(x[(i + B - 1) % B], i, round);
    }
    for (std::size_t i = 0; i < B; ++i) out[i] = x[i] ^ key_[i];
  }
  void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override {
    widest_call_ = std::max(widest_call_, count);
    for (std::size_t i = count; i-- > 0;) EncryptBlock(in + i * B, out + i * B);
  }
  void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) override {
    widest_call_ = std::max(widest_call_, count);
    for (std::size_t i = count; i-- > 0;) DecryptBlock(in + i * B, out + i * B);
  }

 private:
  std::uint8_t Mix(std::uint8_t v, std::size_t i, int round) const {
    const std::uint8_t t = static_cast<std::uint8_t>(v * 167 + key_[(i + round) % B] + round);
    return static_cast<std::uint8_t>(t << 3 | t >> 5);
  }

  std::uint8_t key_[B] = {};
  std::size_t widest_call_ = 0;
};

// The modes written out one block (or byte) at a time on the public one-block calls: the
// rules the chunked modes must keep, a partial final block finished as E(CV) XOR data.
template <std::size_t B>
class SerialModes {
 public:
  SerialModes(BlockCipher& cipher, const Bytes& iv) : cipher_(cipher), cv_(iv) {}

  void DecryptCbc(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    Bytes plain(B);
    std::size_t i = 0;
    for (; i + B <= size; i += B) {
      const Bytes c(in + i, in + i + B);
      cipher_.DecryptECB(c.data(), plain.data());
      for (std::size_t k = 0; k < B; ++k) out[i + k] = plain[k] ^ cv_[k];
      cv_ = c;
    }
    FinishPartial(in + i, out + i, size - i);
  }

  void DecryptCfb8(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    Bytes keystream(B);
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint8_t c = in[i];
      cipher_.EncryptECB(cv_.data(), keystream.data());
      cv_.erase(cv_.begin());
      cv_.push_back(c);
      out[i] = c ^ keystream[0];
    }
  }

  void DecryptCfbBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    std::size_t i = 0;
    for (; i + B <= size; i += B) {
      const Bytes c(in + i, in + i + B);
      cipher_.EncryptECB(cv_.data(), cv_.data());
      for (std::size_t k = 0; k < B; ++k) out[i + k] = c[k] ^ cv_[k];
      cv_ = c;
    }
    FinishPartial(in + i, out + i, size - i);
  }

  void Ctr(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    Bytes keystream(B);
    for (std::size_t i = 0; i < size; i += B) {
      cipher_.EncryptECB(cv_.data(), keystream.data());
      for (std::size_t k = B; k-- > 0;) {
        if (++cv_[k] != 0) break;
      }
      for (std::size_t k = 0; k < B && i + k < size; ++k) out[i + k] = in[i + k] ^ keystream[k];
    }
  }

  const Bytes& cv() const { return cv_; }

 private:
  void FinishPartial(const std::uint8_t* in, std::uint8_t* out, std::size_t r) {
    if (r == 0) return;
    cipher_.EncryptECB(cv_.data(), cv_.data());
    for (std::size_t k = 0; k < r; ++k) out[k] = in[k] ^ cv_[k];
  }

  BlockCipher& cipher_;
  Bytes cv_;
};

enum class Mode { kCbc, kCfb8, kCfbBlock, kCtr };

constexpr Mode kModes[] = {Mode::kCbc, Mode::kCfb8, Mode::kCfbBlock, Mode::kCtr};

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::kCbc: return "CBC";
    case Mode::kCfb8: return "CFB8";
    case Mode::kCfbBlock: return "CFB-block";
    case Mode::kCtr: return "CTR";
  }
  return "?";
}

template <std::size_t B>
void RunFrame(ToyCipher<B>& cipher, Mode mode, const std::uint8_t* in, std::uint8_t* out,
              std::size_t n) {
  switch (mode) {
    case Mode::kCbc: cipher.DecryptCBC(in, out, n); break;
    case Mode::kCfb8: cipher.DecryptCFB8bit(in, out, n); break;
    case Mode::kCfbBlock: cipher.DecryptCFBblock(in, out, n); break;
    case Mode::kCtr: cipher.DecryptCTR(in, out, n); break;
  }
}

template <std::size_t B>
void RunSerial(SerialModes<B>& serial, Mode mode, const std::uint8_t* in, std::uint8_t* out,
               std::size_t n) {
  switch (mode) {
    case Mode::kCbc: serial.DecryptCbc(in, out, n); break;
    case Mode::kCfb8: serial.DecryptCfb8(in, out, n); break;
    case Mode::kCfbBlock: serial.DecryptCfbBlock(in, out, n); break;
    case Mode::kCtr: serial.Ctr(in, out, n); break;
  }
}

// Lengths around the block and the frame's 1024-byte chunk, and long; each in place and apart
// at misaligned addresses, in one call and split at random points.
template <std::size_t B>
void ExpectChunkedModesMatchSerial(std::uint32_t seed) {
  std::mt19937 rng(seed);
  constexpr std::size_t kLengths[] = {0,    1,    B - 1, B,    B + 1, 3 * B - 1, 127,
                                      128,  129,  1023,  1024, 1025,  1024 + B,  2048 + 3,
                                      5000, 9999};
  for (const Mode mode : kModes) {
    for (const std::size_t length : kLengths) {
      for (const bool in_place : {false, true}) {
        for (const bool split : {false, true}) {
          SCOPED_TRACE(::testing::Message() << ModeName(mode) << " block " << B << " length "
                                            << length << (in_place ? " in place" : " apart")
                                            << (split ? " split" : ""));
          const Bytes key = RandomBytes(rng, B);
          const Bytes iv = RandomBytes(rng, B);
          const Bytes data = RandomBytes(rng, length);
          std::vector<std::size_t> cuts;
          if (split && length > 2) {
            for (int i = 0; i < 4; ++i) cuts.push_back(1 + rng() % (length - 1));
            std::sort(cuts.begin(), cuts.end());
          }
          cuts.push_back(length);

          ToyCipher<B> cipher;
          cipher.Init(key.data(), 8 * B, iv.data());
          ToyCipher<B> reference_cipher;
          reference_cipher.Init(key.data(), 8 * B, iv.data());
          SerialModes<B> serial(reference_cipher, iv);

          // The input one byte into its buffer, so that it is misaligned.
          Bytes storage(1);
          storage.insert(storage.end(), data.begin(), data.end());
          storage.resize(length + 16);
          std::uint8_t* in = storage.data() + 1;
          Bytes apart(length + 16);
          std::uint8_t* out = in_place ? in : apart.data() + 3;
          Bytes expected(length);
          std::size_t done = 0;
          for (const std::size_t cut : cuts) {
            RunSerial(serial, mode, data.data() + done, expected.data() + done, cut - done);
            RunFrame(cipher, mode, in + done, out + done, cut - done);
            done = cut;
          }
          ASSERT_EQ(Bytes(out, out + length), expected);
          Bytes cv(B);
          cipher.GetChainValue(cv.data());
          ASSERT_EQ(cv, serial.cv());
          if (length >= 4 * B && !split) {
            EXPECT_GT(cipher.widest_call(), 1u);
          }
        }
      }
    }
  }
}

TEST(ChunkedModes, MatchSerialWith64BitBlocks) { ExpectChunkedModesMatchSerial<8>(64); }

TEST(ChunkedModes, MatchSerialWith128BitBlocks) { ExpectChunkedModesMatchSerial<16>(128); }

// ECB of many blocks is the one-block transform on each.
TEST(ChunkedModes, EcbBlocksMatchOneBlockCalls) {
  std::mt19937 rng(3);
  ToyCipher<8> cipher;
  const Bytes key = RandomBytes(rng, 8);
  cipher.Init(key.data(), 64);
  const Bytes data = RandomBytes(rng, 8 * 37);
  Bytes many = data;
  cipher.EncryptECBBlocks(many.data(), many.data(), 37);
  for (std::size_t i = 0; i < 37; ++i) {
    std::uint8_t one[8];
    cipher.EncryptECB(data.data() + 8 * i, one);
    ASSERT_TRUE(std::equal(one, one + 8, many.begin() + 8 * i)) << i;
  }
  cipher.DecryptECBBlocks(many.data(), many.data(), 37);
  EXPECT_EQ(many, data);
  cipher.Wipe();
  EXPECT_THROW(cipher.EncryptECBBlocks(many.data(), many.data(), 1), BlockCipherError);
}

}  // namespace
}  // namespace quillan
