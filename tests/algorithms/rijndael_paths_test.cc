// Every fast path of Rijndael (the AES instructions one block per register, on 32- and on
// 64-byte registers; the serial CBC and 8-bit CFB encryption loops; the folded CBC
// decryption) held to the table-driven rounds on random keys and data: every mode, lengths
// around the block and the registers' widths, in place and out of place, at misaligned
// addresses, and with the data split over several calls at odd points so that the chaining
// value each call leaves is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "algorithms/rijndael.h"
#include "algorithms/rijndael_paths.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using rijndael::AesPath;
using testing::Bytes;
using testing::RandomBytes;

constexpr std::size_t kBlock = 16;

struct Mode {
  const char* name;
  std::function<void(Rijndael&, const std::uint8_t*, std::uint8_t*, std::size_t)> run;
  bool whole_blocks = false;  // ECB: only whole blocks exist
};

const Mode kModes[] = {
    {"ECB-enc", [](Rijndael& c, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t n) { c.EncryptECBBlocks(in, out, n / kBlock); },
     true},
    {"ECB-dec", [](Rijndael& c, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t n) { c.DecryptECBBlocks(in, out, n / kBlock); },
     true},
    {"CBC-enc", [](Rijndael& c, auto in, auto out, std::size_t n) { c.EncryptCBC(in, out, n); }},
    {"CBC-dec", [](Rijndael& c, auto in, auto out, std::size_t n) { c.DecryptCBC(in, out, n); }},
    {"CFB8-enc",
     [](Rijndael& c, auto in, auto out, std::size_t n) { c.EncryptCFB8bit(in, out, n); }},
    {"CFB8-dec",
     [](Rijndael& c, auto in, auto out, std::size_t n) { c.DecryptCFB8bit(in, out, n); }},
    {"CFB-block-enc",
     [](Rijndael& c, auto in, auto out, std::size_t n) { c.EncryptCFBblock(in, out, n); }},
    {"CFB-block-dec",
     [](Rijndael& c, auto in, auto out, std::size_t n) { c.DecryptCFBblock(in, out, n); }},
    {"OFB", [](Rijndael& c, auto in, auto out, std::size_t n) { c.EncryptOFB(in, out, n); }},
    {"CTR", [](Rijndael& c, auto in, auto out, std::size_t n) { c.EncryptCTR(in, out, n); }},
};

// Around the block, one register of each width, eight registers in flight of each width, the
// frame's chunk of 1024 bytes, and long.
constexpr std::size_t kLengths[] = {0,   1,   15,  16,  17,  31,   32,   33,   47,   48,
                                    63,  64,  65,  127, 128, 129,  255,  256,  257,  511,
                                    512, 513, 527, 1023, 1024, 1025, 1040, 4103, 70001};

struct Layout {
  bool in_place;
  std::size_t in_offset;   // from a 64-byte boundary
  std::size_t out_offset;
  bool split;              // several calls at random points
};

constexpr Layout kLayouts[] = {{false, 0, 0, false}, {true, 0, 0, false}, {false, 1, 3, true},
                               {true, 5, 5, true},   {false, 7, 0, false}};

// The output and the final chaining value of mode on data under path.
Bytes RunPath(AesPath path, const Bytes& key, std::uint32_t key_bits, const Bytes& iv,
              const Mode& mode, const Bytes& data, const Layout& layout,
              const std::vector<std::size_t>& cuts) {
  Rijndael cipher;
  EXPECT_TRUE(cipher.UsePath(path));
  cipher.Init(key.data(), key_bits, iv.data());
  alignas(64) static std::uint8_t in_buffer[70001 + 128];
  alignas(64) static std::uint8_t out_buffer[70001 + 128];
  std::uint8_t* in = in_buffer + layout.in_offset;
  std::uint8_t* out = layout.in_place ? in : out_buffer + layout.out_offset;
  std::copy(data.begin(), data.end(), in);
  std::size_t done = 0;
  for (const std::size_t cut : cuts) {
    mode.run(cipher, in + done, out + done, cut - done);
    done = cut;
  }
  mode.run(cipher, in + done, out + done, data.size() - done);
  Bytes result(out, out + data.size());
  Bytes cv(kBlock);
  cipher.GetChainValue(cv.data());
  result.insert(result.end(), cv.begin(), cv.end());
  return result;
}

// The index of the first byte where a and b differ (their common size if none).
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

class RijndaelFastPath : public ::testing::TestWithParam<AesPath> {
 protected:
  void SetUp() override {
    if (!rijndael::AesPathAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the path";
  }
};

INSTANTIATE_TEST_SUITE_P(, RijndaelFastPath,
                         ::testing::Values(AesPath::kAesNi, AesPath::kVaes256, AesPath::kVaes512),
                         [](const ::testing::TestParamInfo<AesPath>& info) -> std::string {
                           switch (info.param) {
                             case AesPath::kAesNi: return "AesNi";
                             case AesPath::kVaes256: return "Vaes256";
                             case AesPath::kVaes512: return "Vaes512";
                             case AesPath::kTables: break;
                           }
                           return "Tables";
                         });

TEST_P(RijndaelFastPath, EveryModeAgreesWithTables) {
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam()) * 7919 + 1);
  // The three key lengths, and keys that are padded to them.
  for (const std::uint32_t key_bits : {128u, 192u, 256u, 40u, 200u}) {
    const Bytes key = RandomBytes(rng, 32);
    const Bytes iv = RandomBytes(rng, kBlock);
    for (const Mode& mode : kModes) {
      for (std::size_t length : kLengths) {
        if (mode.whole_blocks) length -= length % kBlock;
        const Bytes data = RandomBytes(rng, length);
        for (const Layout& layout : kLayouts) {
          std::vector<std::size_t> cuts;
          if (layout.split && length > 2) {
            for (int i = 0; i < 3; ++i) cuts.push_back(1 + rng() % (length - 1));
            if (mode.whole_blocks) {
              for (std::size_t& cut : cuts) cut -= cut % kBlock;
            }
            std::sort(cuts.begin(), cuts.end());
          }
          SCOPED_TRACE(::testing::Message()
                       << mode.name << " key " << key_bits << " length " << length
                       << (layout.in_place ? " in place" : " apart") << " offsets "
                       << layout.in_offset << "/" << layout.out_offset << " calls "
                       << cuts.size() + 1);
          const Bytes expected =
              RunPath(AesPath::kTables, key, key_bits, iv, mode, data, layout, cuts);
          const Bytes fast = RunPath(GetParam(), key, key_bits, iv, mode, data, layout, cuts);
          ASSERT_EQ(fast.size(), expected.size());
          // The output, then the chaining value in its last 16 bytes.
          ASSERT_EQ(FirstDifference(fast, expected), fast.size());
        }
      }
    }
  }
}

// The path can change between calls of one stream: the chaining value carries over.
TEST_P(RijndaelFastPath, SwitchingPathsMidStreamKeepsTheChain) {
  std::mt19937 rng(5);
  const Bytes key = RandomBytes(rng, 24);
  const Bytes data = RandomBytes(rng, 3000);
  constexpr std::size_t kCuts[] = {0, 777, 1601, 3000};
  for (const Mode& mode : kModes) {
    if (mode.whole_blocks) continue;
    SCOPED_TRACE(mode.name);
    Rijndael tables;
    tables.UsePath(AesPath::kTables);
    tables.Init(key.data(), 192);
    Rijndael mixed;
    mixed.Init(key.data(), 192);
    Bytes expected(data.size());
    Bytes out(data.size());
    for (std::size_t i = 0; i + 1 < std::size(kCuts); ++i) {
      const std::size_t from = kCuts[i];
      const std::size_t n = kCuts[i + 1] - from;
      mode.run(tables, data.data() + from, expected.data() + from, n);
      mixed.UsePath(i % 2 ? AesPath::kTables : GetParam());
      mode.run(mixed, data.data() + from, out.data() + from, n);
    }
    ASSERT_EQ(FirstDifference(out, expected), out.size());
  }
}

TEST(RijndaelPaths, BestIsAvailableAndChosenByDefault) {
  const AesPath best = rijndael::BestAesPath();
  EXPECT_TRUE(rijndael::AesPathAvailable(best));
  EXPECT_TRUE(rijndael::AesPathAvailable(AesPath::kTables));
  EXPECT_EQ(Rijndael().Path(), best);
  // A wider path implies the narrower ones.
  if (rijndael::AesPathAvailable(AesPath::kVaes512)) {
    EXPECT_TRUE(rijndael::AesPathAvailable(AesPath::kVaes256));
  }
  if (rijndael::AesPathAvailable(AesPath::kVaes256)) {
    EXPECT_TRUE(rijndael::AesPathAvailable(AesPath::kAesNi));
  }
}

}  // namespace
}  // namespace quillan
