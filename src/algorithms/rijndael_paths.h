// The ways Rijndael can run its rounds on x86-64 beyond the portable tables, each a set of
// plain functions over the round keys so that tests can hold every one against the tables.
// Round keys are the bytes in memory order that the AES instructions take: rounds + 1 blocks
// of 16 bytes, the decryption keys those of the equivalent inverse cipher.
#ifndef QUILLAN_ALGORITHMS_RIJNDAEL_PATHS_H_
#define QUILLAN_ALGORITHMS_RIJNDAEL_PATHS_H_

#include <cstddef>
#include <cstdint>

namespace quillan::rijndael {

enum class AesPath : std::uint8_t {
  kTables,   // portable table-driven rounds
  kAesNi,    // AES instructions on one 16-byte register, eight blocks in flight
  kVaes256,  // AES instructions on 32-byte registers (two blocks each), AVX2
  kVaes512,  // AES instructions on 64-byte registers (four blocks each), AVX-512
};

inline constexpr AesPath kAllAesPaths[] = {AesPath::kTables, AesPath::kAesNi,
                                           AesPath::kVaes256, AesPath::kVaes512};

// Whether this processor (and the operating system, for the wide registers) runs path;
// found once per path.
bool AesPathAvailable(AesPath path);
// The widest available path.
AesPath BestAesPath();

// count independent 16-byte blocks; out may be in itself but must not overlap it otherwise.
using BlocksFunction = void (*)(const std::uint8_t* round_keys, int rounds,
                                const std::uint8_t* in, std::uint8_t* out, std::size_t count);

// The many-block functions of each path but kTables; call one only where its path is
// available.
void EncryptBlocksAesNi(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t count);
void DecryptBlocksAesNi(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                        std::uint8_t* out, std::size_t count);
void EncryptBlocksVaes256(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count);
void DecryptBlocksVaes256(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count);
void EncryptBlocksVaes512(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count);
void DecryptBlocksVaes512(const std::uint8_t* round_keys, int rounds, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t count);
// The same by path (kTables: null).
BlocksFunction EncryptBlocksOf(AesPath path);
BlocksFunction DecryptBlocksOf(AesPath path);

// A mode over whole blocks that reads the chaining value cv at the start and leaves the final
// one there, as the frame's modes do; out may be in itself.
using ChainFunction = void (*)(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                               const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

// CBC decryption in the many-block manner, the XOR with the previous ciphertext folded into
// the last round: per path as above.
void DecryptCbcAesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                     const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void DecryptCbcVaes256(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
void DecryptCbcVaes512(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                       const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
ChainFunction DecryptCbcOf(AesPath path);

// The serial modes on the AES instructions (kAesNi and wider), the round keys and the
// chaining value kept in registers; cv as for ChainFunction.
// CBC encryption of blocks whole blocks.
void EncryptCbcAesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                     const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
// 8-bit CFB encryption of size bytes.
void EncryptCfb8AesNi(const std::uint8_t* round_keys, int rounds, std::uint8_t* cv,
                      const std::uint8_t* in, std::uint8_t* out, std::size_t size);

}  // namespace quillan::rijndael

#endif  // QUILLAN_ALGORITHMS_RIJNDAEL_PATHS_H_
