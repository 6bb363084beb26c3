// The AES rounds over many independent blocks, written once for every register width. Lanes
// is a width's operation set:
//   Vector, kBlocks (blocks per register), LoadKey (one round key in every block of a register),
//   Load/Store (kBlocks whole blocks), LoadPart/StorePart (the first n < kBlocks blocks),
//   Xor, Encrypt/EncryptLast, Decrypt/DecryptLast (one round on every block),
//   PreviousBlocks(current, previous) (the last block of previous, then the blocks of current
//   but its last: what CBC XORs into current's blocks after decryption).
// Include it only after the pragma that sets the target for that width, in a file that
// instantiates it with its own Lanes type: the functions take the file's instruction set.
// That file includes cryptolib/frame/secure_wipe.h before the pragma, so that SecureFill
// (which wipes the copies of the round keys) keeps the ordinary target.
#ifndef QUILLAN_ALGORITHMS_RIJNDAEL_LANES_H_
#define QUILLAN_ALGORITHMS_RIJNDAEL_LANES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan::rijndael {

// Eight registers in flight: enough to cover the latency of an AES round on current cores.
inline constexpr int kVectorsInFlight = 8;

// kVectors registers of blocks from in through every round to out, all reads done before
// the first write (out may be in).
template <typename Lanes, int kRounds, bool kEncrypt, int kVectors>
inline void RunVectors(const typename Lanes::Vector* keys, const std::uint8_t* in,
                       std::uint8_t* out) {
  constexpr std::size_t kBytes = 16 * Lanes::kBlocks;
  typename Lanes::Vector state[kVectors];
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) state[v] = Lanes::Xor(Lanes::Load(in + v * kBytes), keys[0]);
#pragma GCC unroll 13
  for (int r = 1; r < kRounds; ++r) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      state[v] = kEncrypt ? Lanes::Encrypt(state[v], keys[r]) : Lanes::Decrypt(state[v], keys[r]);
    }
  }
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) {
    state[v] = kEncrypt ? Lanes::EncryptLast(state[v], keys[kRounds])
                        : Lanes::DecryptLast(state[v], keys[kRounds]);
    Lanes::Store(out + v * kBytes, state[v]);
  }
}

template <typename Lanes, int kRounds, bool kEncrypt>
void RunBlocks(const std::uint8_t* round_keys, const std::uint8_t* in, std::uint8_t* out,
               std::size_t count) {
  using Vector = typename Lanes::Vector;
  constexpr std::size_t kBytes = 16 * Lanes::kBlocks;
  Vector keys[kRounds + 1];
#pragma GCC unroll 15
  for (int r = 0; r <= kRounds; ++r) keys[r] = Lanes::LoadKey(round_keys + 16 * r);

  constexpr std::size_t kWide = kVectorsInFlight * Lanes::kBlocks;
  for (; count >= kWide; count -= kWide, in += 16 * kWide, out += 16 * kWide) {
    RunVectors<Lanes, kRounds, kEncrypt, kVectorsInFlight>(keys, in, out);
  }
  // The rest, still all in flight together.
  const std::size_t vectors = count / Lanes::kBlocks;
  switch (vectors) {
    case 7: RunVectors<Lanes, kRounds, kEncrypt, 7>(keys, in, out); break;
    case 6: RunVectors<Lanes, kRounds, kEncrypt, 6>(keys, in, out); break;
    case 5: RunVectors<Lanes, kRounds, kEncrypt, 5>(keys, in, out); break;
    case 4: RunVectors<Lanes, kRounds, kEncrypt, 4>(keys, in, out); break;
    case 3: RunVectors<Lanes, kRounds, kEncrypt, 3>(keys, in, out); break;
    case 2: RunVectors<Lanes, kRounds, kEncrypt, 2>(keys, in, out); break;
    case 1: RunVectors<Lanes, kRounds, kEncrypt, 1>(keys, in, out); break;
    default: break;
  }
  in += vectors * kBytes;
  out += vectors * kBytes;
  const std::size_t rest = count % Lanes::kBlocks;
  if constexpr (Lanes::kBlocks > 1) {
    if (rest > 0) {
      Vector state = Lanes::Xor(Lanes::LoadPart(in, rest), keys[0]);
#pragma GCC unroll 13
      for (int r = 1; r < kRounds; ++r) {
        state = kEncrypt ? Lanes::Encrypt(state, keys[r]) : Lanes::Decrypt(state, keys[r]);
      }
      state = kEncrypt ? Lanes::EncryptLast(state, keys[kRounds])
                       : Lanes::DecryptLast(state, keys[kRounds]);
      Lanes::StorePart(out, state, rest);
    }
  }
  SecureFill(keys, 0, sizeof(keys));
}

// CBC decryption of kVectors registers of blocks; carry holds the ciphertext block before
// them in its last block and leaves with their last. The XOR with the previous ciphertext
// rides in the last round's key.
template <typename Lanes, int kRounds, int kVectors>
inline void DecryptCbcVectors(const typename Lanes::Vector* keys, typename Lanes::Vector& carry,
                              const std::uint8_t* in, std::uint8_t* out) {
  constexpr std::size_t kBytes = 16 * Lanes::kBlocks;
  typename Lanes::Vector cipher[kVectors];
  typename Lanes::Vector state[kVectors];
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) {
    cipher[v] = Lanes::Load(in + v * kBytes);
    state[v] = Lanes::Xor(cipher[v], keys[0]);
  }
#pragma GCC unroll 13
  for (int r = 1; r < kRounds; ++r) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) state[v] = Lanes::Decrypt(state[v], keys[r]);
  }
#pragma GCC unroll 8
  for (int v = 0; v < kVectors; ++v) {
    const auto previous = Lanes::PreviousBlocks(cipher[v], v == 0 ? carry : cipher[v - 1]);
    Lanes::Store(out + v * kBytes,
                 Lanes::DecryptLast(state[v], Lanes::Xor(keys[kRounds], previous)));
  }
  carry = cipher[kVectors - 1];
}

template <typename Lanes, int kRounds>
void DecryptCbc(const std::uint8_t* round_keys, std::uint8_t* cv, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks) {
  using Vector = typename Lanes::Vector;
  constexpr std::size_t kBytes = 16 * Lanes::kBlocks;
  if (blocks == 0) return;
  // The final CV, before decrypting in place overwrites it.
  std::uint8_t last[16];
  std::memcpy(last, in + 16 * (blocks - 1), 16);
  Vector keys[kRounds + 1];
#pragma GCC unroll 15
  for (int r = 0; r <= kRounds; ++r) keys[r] = Lanes::LoadKey(round_keys + 16 * r);
  Vector carry = Lanes::LoadKey(cv);

  constexpr std::size_t kWide = kVectorsInFlight * Lanes::kBlocks;
  for (; blocks >= kWide; blocks -= kWide, in += 16 * kWide, out += 16 * kWide) {
    DecryptCbcVectors<Lanes, kRounds, kVectorsInFlight>(keys, carry, in, out);
  }
  const std::size_t vectors = blocks / Lanes::kBlocks;
  switch (vectors) {
    case 7: DecryptCbcVectors<Lanes, kRounds, 7>(keys, carry, in, out); break;
    case 6: DecryptCbcVectors<Lanes, kRounds, 6>(keys, carry, in, out); break;
    case 5: DecryptCbcVectors<Lanes, kRounds, 5>(keys, carry, in, out); break;
    case 4: DecryptCbcVectors<Lanes, kRounds, 4>(keys, carry, in, out); break;
    case 3: DecryptCbcVectors<Lanes, kRounds, 3>(keys, carry, in, out); break;
    case 2: DecryptCbcVectors<Lanes, kRounds, 2>(keys, carry, in, out); break;
    case 1: DecryptCbcVectors<Lanes, kRounds, 1>(keys, carry, in, out); break;
    default: break;
  }
  in += vectors * kBytes;
  out += vectors * kBytes;
  const std::size_t rest = blocks % Lanes::kBlocks;
  if constexpr (Lanes::kBlocks > 1) {
    if (rest > 0) {
      const Vector cipher = Lanes::LoadPart(in, rest);
      Vector state = Lanes::Xor(cipher, keys[0]);
#pragma GCC unroll 13
      for (int r = 1; r < kRounds; ++r) state = Lanes::Decrypt(state, keys[r]);
      const Vector previous = Lanes::PreviousBlocks(cipher, carry);
      Lanes::StorePart(out, Lanes::DecryptLast(state, Lanes::Xor(keys[kRounds], previous)),
                       rest);
    }
  }
  std::memcpy(cv, last, 16);
  SecureFill(keys, 0, sizeof(keys));
}

template <typename Lanes>
void DecryptCbcForRounds(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                         const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  switch (rounds) {
    case 10: DecryptCbc<Lanes, 10>(round_keys, cv, in, out, blocks); break;
    case 12: DecryptCbc<Lanes, 12>(round_keys, cv, in, out, blocks); break;
    default: DecryptCbc<Lanes, 14>(round_keys, cv, in, out, blocks); break;
  }
}

// RunBlocks for the key's number of rounds.
template <typename Lanes, bool kEncrypt>
void RunBlocksForRounds(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t count) {
  switch (rounds) {
    case 10: RunBlocks<Lanes, 10, kEncrypt>(round_keys, in, out, count); break;
    case 12: RunBlocks<Lanes, 12, kEncrypt>(round_keys, in, out, count); break;
    default: RunBlocks<Lanes, 14, kEncrypt>(round_keys, in, out, count); break;
  }
}

}  // namespace quillan::rijndael

#endif  // QUILLAN_ALGORITHMS_RIJNDAEL_LANES_H_
