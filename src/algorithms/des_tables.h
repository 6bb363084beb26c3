// DES constants: the key schedule's permuted choices and shifts, and the round function's
// S-boxes merged with the P permutation (one 32-bit word per S-box input).
#ifndef QUILLAN_ALGORITHMS_DES_TABLES_H_
#define QUILLAN_ALGORITHMS_DES_TABLES_H_

#include <array>
#include <cstdint>

namespace quillan {

// Bit numbers as in FIPS 46-3: bit 1 is the most significant bit of the first key byte.
extern const std::uint8_t kDesPc1[56];
// Numbers bits of the 56-bit C||D, C being bits 1..28.
extern const std::uint8_t kDesPc2[48];
extern const std::uint8_t kDesShifts[16];
// kDesSpBoxes[i][x]: P applied to the output of S-box i + 1 for the 6-bit input x (first
// input bit most significant), placed in that S-box's four output bits.
extern const std::array<std::array<std::uint32_t, 64>, 8> kDesSpBoxes;
// The same indexed by a whole byte whose two high bits are ignored, so that the round
// function picks its six bits with a byte move instead of a shift and a mask.
extern const std::array<std::array<std::uint32_t, 256>, 8> kDesSpBytes;
// The bytes of kDesSpBoxes in pairs, for two-table byte permutes: kDesSpBytePairs[i][h] holds
// byte 2h (least significant first) of every word of S-box i + 1 in entries 0..63 and byte
// 2h + 1 in entries 64..127.
using DesSpBytePair = std::array<std::uint8_t, 128>;
alignas(64) extern const std::array<std::array<DesSpBytePair, 2>, 8> kDesSpBytePairs;

}  // namespace quillan

#endif  // QUILLAN_ALGORITHMS_DES_TABLES_H_
