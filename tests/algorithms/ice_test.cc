/*
 * Checks the three ICE levels. The shared block-cipher suite runs each level's known answers and
 * checks. Two table tests then print the shared S-boxes and a level-1 key schedule as hex words
 * and compare them with check values. A probe subclass of CustomIce exposes the round count and
 * subkeys that those comparisons need.
 */
#include "algorithms/ice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/block_cipher_checks.h"
#include "support/block_cipher_suite.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherCase;
using testing::BlockCipherChecks;

// The three levels share the ICE core; each pads a short key with zero bytes.
BlockCipherCase IceCase(std::string name, testing::BlockCipherFactory make, std::int32_t id,
                        std::string algorithm, std::uint32_t max_key_bits) {
  // Copied before the move below: .name is initialised first and moves name out, so reading name
  // for .vector_section afterwards would give an empty section.
  const std::string section = name;
  return {.name = std::move(name),
          .make = std::move(make),
          .id = id,
          .algorithm = std::move(algorithm),
          .max_key_bits = max_key_bits,
          .block_bits = 64,
          .vector_file = "ice.vec",
          .vector_section = section,
          .zero_padded_keys = true};
}

// Each level reads the section of ice.vec named after its case. ThinIce's algorithm string, "Thin
// Ice", differs from that section name.
INSTANTIATE_TEST_SUITE_P(
    , BlockCipherChecks,
    ::testing::Values(IceCase("Ice", [] { return std::make_unique<Ice>(); }, 20, "Ice", 64),
                      IceCase("ThinIce", [] { return std::make_unique<ThinIce>(); }, 21,
                              "Thin Ice", 64),
                      IceCase("Ice2", [] { return std::make_unique<Ice2>(); }, 22, "Ice2", 128)),
    testing::BlockCipherCaseName);

// Opens the schedule of level 1 to compare it with the published check values.
class IceScheduleProbe : public CustomIce {
 public:
  // Level 1 gives 16 rounds, which the schedule test asserts.
  IceScheduleProbe() : CustomIce(1) {}
  // Clears the schedule when the probe is destroyed.
  ~IceScheduleProbe() override { Wipe(); }
  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return ""; }
  // 64 bits is the size of the key the schedule test passes to Init.
  std::uint32_t MaxKeySize() const override { return 64; }
  int Rounds() const { return rounds(); }
  // Returns word `word` of round `round`'s subkey; the test reads words 0 to 2 of each round.
  std::uint32_t Subkey(int round, int word) const { return subkey(round)[word]; }
};

TEST(IceTables, SboxesMatchCheckValues) {
  // Entries 0..7 and 512..519 of each S-box.
  const char* kExpected[4] = {
      "00040842 00041842 02101002 82140042 00000840 80040802 00101000 02000042 "
      "80000040 80040802 82000800 80041002 80140000 02001042 80001002 02040000",
      "00020004 08000014 08020214 10400000 00000200 18020004 08420014 08400210 "
      "10408014 00408014 08000204 00008214 00020014 10428200 10428204 00000214",
      "24004128 00804028 04000000 20804020 24000020 20000028 20810120 00010020 "
      "20000008 00014108 00804100 24800000 00010008 00810028 04004128 24800100",
      "40282400 00000401 41280080 40000480 40000400 01080000 01200081 40282000 "
      "41200480 40082001 00082000 01282081 01002000 00282001 40202401 00280001",
  };
  // A reference to the table set, so the address check below can compare it with a second call.
  const IceSboxes& sboxes = GetIceSboxes();
  for (int box = 0; box < 4; ++box) {
    std::string got;
    // These 16 indices, in this order, are the 16 words of each expected string.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 512, 513, 514, 515, 516, 517, 518, 519}) {
      char word[10];
      // "%08x " writes nine characters plus the terminator, which fills word[10] exactly.
      std::snprintf(word, sizeof(word), "%08x ", sboxes.box[box][i]);
      got += word;
    }
    // Drops the trailing space so the string matches the single-spaced expected text.
    got.pop_back();
    EXPECT_EQ(got, kExpected[box]) << "S-box " << box;
  }
  // Every ICE object shares the one table set.
  EXPECT_EQ(&GetIceSboxes(), &sboxes);
}

TEST(IceTables, ScheduleMatchesCheckValues) {
  const char kExpected[] =
      "000f3a33 000e03b2 000bfc39 00068069 00009a99 0002f98b 0009b0ce 0003ef3c "
      "000fcacc 000106a6 000c8f62 00092096 00033ef3 0007fcac 0009b0ce 000632f9 "
      "00066806 000409a9 0002ef95 00063709 00066df6 00033340 000b20c5 000391fc "
      "00069cd0 0009997f 0008bf65 0009d106 00069c8f 00099920 0005333e 000317fc "
      "000c39b0 000fc391 000a3334 0003b20c 000f62ef 00009637 000a666d 00065666 "
      "00006740 000f9632 000403c6 000c5ccc 000fc4df 000b0ce8 000ef3c6 000caccc";
  // Eight bytes, passed to Init as 64 bits.
  const testing::Bytes key = testing::HexToBytes("deadbeef01234567");
  IceScheduleProbe probe;
  probe.Init(key.data(), 64);
  // ASSERT rather than EXPECT: the loop below reads 16 rounds and would be meaningless with any
  // other count.
  ASSERT_EQ(probe.Rounds(), 16);
  std::string got;
  // 16 rounds of 3 words give the 48 words of kExpected.
  for (int round = 0; round < 16; ++round) {
    for (int word = 0; word < 3; ++word) {
      char text[10];
      std::snprintf(text, sizeof(text), "%08x ", probe.Subkey(round, word));
      got += text;
    }
  }
  got.pop_back();
  EXPECT_EQ(got, kExpected);
  // After Wipe, the round count must be 0 and the first subkey word cleared.
  probe.Wipe();
  EXPECT_EQ(probe.Rounds(), 0);
  EXPECT_EQ(probe.Subkey(0, 0), 0u);
}

}  // namespace
}  // namespace quillan
