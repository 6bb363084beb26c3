// DES constants from FIPS 46-3. The S-boxes are kept in the standard's row/column form and
// merged with P at compile time into the tables the round function reads.
#include "algorithms/des_tables.h"

#include <array>

namespace quillan {

namespace {

// P: output bit j + 1 takes input bit kP[j] (FIPS numbering, bit 1 most significant).
constexpr std::uint8_t kP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25,
};

// S1..S8, four rows of sixteen: row = 2 * b1 + b6, column = b2b3b4b5 of the 6-bit input.
constexpr std::uint8_t kS[8][64] = {
    {
        14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7,
        0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
        4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0,
        15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13,
    },
    {
        15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10,
        3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
        0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15,
        13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9,
    },
    {
        10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8,
        13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
        13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7,
        1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12,
    },
    {
        7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15,
        13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
        10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4,
        3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14,
    },
    {
        2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9,
        14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
        4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14,
        11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3,
    },
    {
        12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11,
        10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
        9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6,
        4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13,
    },
    {
        4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1,
        13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
        1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2,
        6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12,
    },
    {
        13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7,
        1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
        7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8,
        2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11,
    },
};

// Builds each S-box merged with P. For input x, the outer bits pick the row and the middle four
// pick the column. The 4-bit output is placed in its own nibble of a 32-bit word, and P then moves
// each bit of that word to its output position.
constexpr std::array<std::array<std::uint32_t, 64>, 8> BuildSpBoxes() {
  std::array<std::array<std::uint32_t, 64>, 8> sp{};
  for (int box = 0; box < 8; ++box) {
    for (int x = 0; x < 64; ++x) {
      // Bit 5 of x lands in row bit 1 and bit 0 of x in row bit 0. For example, x = 33 (100001)
      // gives row 3 and column 0, so kS[0][48] = 15 for S1.
      const int row = ((x >> 4) & 2) | (x & 1);
      const int column = (x >> 1) & 15;
      // Box 0 fills bits 31..28 and box 7 fills bits 3..0. This matches FIPS numbering, where
      // S-box i's output holds bits 4i+1..4i+4 and bit 1 is the most significant.
      const std::uint32_t s_out = static_cast<std::uint32_t>(kS[box][row * 16 + column])
                                  << (28 - 4 * box);
      std::uint32_t permuted = 0;
      for (int j = 0; j < 32; ++j) {
        // FIPS bit n sits at word position 32 - n, so output bit j + 1 goes to position 31 - j.
        // For example, j = 0 with kP[0] = 16 copies position 16 into position 31.
        permuted |= ((s_out >> (32 - kP[j])) & 1u) << (31 - j);
      }
      sp[box][x] = permuted;
    }
  }
  return sp;
}

}  // namespace

// The first 28 entries form C and the last 28 form D. No multiple of 8 appears, so each key byte's
// least significant bit is dropped.
const std::uint8_t kDesPc1[56] = {
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4,
};

// The first 24 entries draw only from C (1..28) and the last 24 only from D (29..56).
const std::uint8_t kDesPc2[48] = {
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19,
    12, 4, 26, 8, 16, 7, 27, 20, 13, 2, 41, 52, 31, 37,
    47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32,
};

// The shifts add up to 28, so C and D are back at their starting rotation after the sixteenth
// round.
const std::uint8_t kDesShifts[16] = {
    1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2,
    2, 1,
};

// constinit: built at compile time, so no start-up code runs and no order problem arises.
constinit const std::array<std::array<std::uint32_t, 64>, 8> kDesSpBoxes = BuildSpBoxes();

namespace {

constexpr std::array<std::array<std::uint32_t, 256>, 8> WidenSpBoxes() {
  // kDesSpBoxes is const rather than constexpr, so its value cannot be read in a constant
  // expression. The boxes are rebuilt here instead.
  const std::array<std::array<std::uint32_t, 64>, 8> narrow = BuildSpBoxes();
  std::array<std::array<std::uint32_t, 256>, 8> wide{};
  for (int i = 0; i < 8; ++i) {
    // Inputs that differ only in the two high bits share one word. For example, x = 0xC5 and x =
    // 0x05 both read narrow[i][5].
    for (int x = 0; x < 256; ++x) wide[i][x] = narrow[i][x & 0x3F];
  }
  return wide;
}

// For a word 0x11223344 at input x: pairs[i][0] holds 0x44 at x and 0x33 at 64 + x, and
// pairs[i][1] holds 0x22 at x and 0x11 at 64 + x.
constexpr std::array<std::array<DesSpBytePair, 2>, 8> PairSpBytes() {
  // Rebuilt for the same reason as in WidenSpBoxes: kDesSpBoxes cannot be read during constant
  // evaluation.
  const std::array<std::array<std::uint32_t, 64>, 8> narrow = BuildSpBoxes();
  std::array<std::array<DesSpBytePair, 2>, 8> pairs{};
  for (int i = 0; i < 8; ++i) {
    for (int h = 0; h < 2; ++h) {
      for (int x = 0; x < 64; ++x) {
        pairs[i][h][x] = static_cast<std::uint8_t>(narrow[i][x] >> (16 * h));
        pairs[i][h][64 + x] = static_cast<std::uint8_t>(narrow[i][x] >> (16 * h + 8));
      }
    }
  }
  return pairs;
}

}  // namespace

constinit const std::array<std::array<std::uint32_t, 256>, 8> kDesSpBytes = WidenSpBoxes();
// Each pair is 128 bytes long, so with 64-byte alignment every one of the sixteen 128-entry tables
// starts on a 64-byte boundary.
alignas(64) constinit const std::array<std::array<DesSpBytePair, 2>, 8> kDesSpBytePairs =
    PairSpBytes();

}  // namespace quillan
