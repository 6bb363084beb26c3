// The multi-block transforms of Serpent, Twofish, MARS, RC6, CAST-256, CAST-128, DES and
// triple DES against their one-block transforms, and every vector path of Serpent, RC6,
// Twofish, DES and triple DES against the portable one. The input picks the cipher (byte 0),
// the key size (byte 1, in bytes, folded into the cipher's range), an offset that misaligns the
// data (byte 2), the key and then the blocks; a difference aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "algorithms/cast128.h"
#include "algorithms/cast256.h"
#include "algorithms/des.h"
#include "algorithms/des_paths.h"
#include "algorithms/mars.h"
#include "algorithms/rc6.h"
#include "algorithms/serpent.h"
#include "algorithms/twofish.h"
#include "algorithms/twofish_paths.h"

namespace quillan {

// The friend the algorithm classes name for the checks of their multi-block transforms.
struct MultiBlockProbe {
  template <typename Cipher>
  static void EncryptBlocks(Cipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count) {
    cipher.EncryptBlocks(in, out, count);
  }
  template <typename Cipher>
  static void DecryptBlocks(Cipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count) {
    cipher.DecryptBlocks(in, out, count);
  }
  template <typename Cipher>
  static const std::uint32_t* Subkeys(const Cipher& cipher) {
    return cipher.subkeys_;
  }
};

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// memcmp that takes empty ranges (whose pointers may be null).
bool Same(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return n == 0 || std::memcmp(a, b, n) == 0;
}

// Encrypts and decrypts data (whole blocks) with the multi-block transform, out of place and
// in place, and holds both to the one-block transform.
template <typename Cipher>
void CheckCipher(Cipher& cipher, const std::uint8_t* data, std::size_t size,
                 std::size_t offset) {
  constexpr std::size_t kBlock = Cipher::kBlockSize;
  const std::size_t count = size / kBlock;
  const std::size_t bytes = count * kBlock;
  std::vector<std::uint8_t> expected(bytes);
  std::vector<std::uint8_t> expected_plain(bytes);
  for (std::size_t i = 0; i < bytes; i += kBlock) {
    cipher.EncryptECB(data + i, expected.data() + i);
    cipher.DecryptECB(data + i, expected_plain.data() + i);
  }
  std::vector<std::uint8_t> buffer(bytes + offset);
  std::uint8_t* out = buffer.data() + offset;
  MultiBlockProbe::EncryptBlocks(cipher, data, out, count);
  Check(Same(out, expected.data(), bytes));
  MultiBlockProbe::DecryptBlocks(cipher, data, out, count);
  Check(Same(out, expected_plain.data(), bytes));
  std::copy(data, data + bytes, out);
  MultiBlockProbe::EncryptBlocks(cipher, out, out, count);
  Check(Same(out, expected.data(), bytes));
  MultiBlockProbe::DecryptBlocks(cipher, out, out, count);
  Check(Same(out, data, bytes));
}

// Each supported vector path of a lanes namespace against its portable path.
template <typename Isa, typename Supported, typename Encrypt, typename Decrypt, typename Keys>
void CheckPaths(Supported supported, Encrypt encrypt, Decrypt decrypt, Keys keys,
                const std::uint8_t* data, std::size_t size) {
  const std::size_t count = size / 16;
  std::vector<std::uint8_t> expected(16 * count);
  std::vector<std::uint8_t> actual(16 * count);
  for (Isa isa : {Isa::kAvx2, Isa::kAvx512}) {
    if (!supported(isa)) continue;
    encrypt(Isa::kPortable, keys, data, expected.data(), count);
    encrypt(isa, keys, data, actual.data(), count);
    Check(expected == actual);
    decrypt(Isa::kPortable, keys, data, expected.data(), count);
    decrypt(isa, keys, data, actual.data(), count);
    Check(expected == actual);
  }
}

// Each path of a paths namespace that the processor runs against its portable path, in both
// directions, out of place (misaligned by offset) and in place.
template <typename Cipher, typename Paths, typename Available, typename RunPath>
void CheckNamedPaths(const Cipher& cipher, const Paths& paths, Available available,
                     RunPath run, const std::uint8_t* data, std::size_t size,
                     std::size_t offset) {
  constexpr std::size_t kBlock = Cipher::kBlockSize;
  const std::size_t count = size / kBlock;
  const std::size_t bytes = count * kBlock;
  std::vector<std::uint8_t> expected(bytes);
  std::vector<std::uint8_t> buffer(bytes + offset);
  std::uint8_t* out = buffer.data() + offset;
  for (const bool encrypt : {true, false}) {
    run(cipher, paths[0], encrypt, data, expected.data(), count);  // the portable path
    for (const auto path : paths) {
      if (!available(path)) continue;
      run(cipher, path, encrypt, data, out, count);
      Check(Same(out, expected.data(), bytes));
      std::copy(data, data + bytes, out);
      run(cipher, path, encrypt, out, out, count);
      Check(Same(out, expected.data(), bytes));
    }
  }
}

template <typename Cipher>
void RunDesPath(const Cipher& cipher, des_paths::Path path, bool encrypt,
                const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  des_paths::RunBlocks(cipher, path, encrypt, in, out, count);
}

template <typename Cipher>
void Run(std::uint32_t min_bits, std::uint32_t max_bits, std::uint8_t size_byte,
         const std::uint8_t* data, std::size_t size, std::size_t offset) {
  const std::uint32_t min_bytes = min_bits / 8;
  const std::uint32_t key_bytes = min_bytes + size_byte % (max_bits / 8 - min_bytes + 1);
  if (size < key_bytes) return;
  Cipher cipher;
  cipher.Init(data, key_bytes * 8, nullptr);
  data += key_bytes;
  size -= key_bytes;
  CheckCipher(cipher, data, size, offset);
  if constexpr (std::is_same_v<Cipher, Serpent>) {
    Serpent::Subkeys subkeys;
    SerpentSubkeys(data - key_bytes, key_bytes * 8, subkeys);
    CheckPaths<serpent_lanes::Isa>(serpent_lanes::Supported, serpent_lanes::EncryptBlocks,
                                   serpent_lanes::DecryptBlocks, subkeys, data, size);
  }
  if constexpr (std::is_same_v<Cipher, Rc6>) {
    CheckPaths<rc6_lanes::Isa>(rc6_lanes::Supported, rc6_lanes::EncryptBlocks,
                               rc6_lanes::DecryptBlocks, MultiBlockProbe::Subkeys(cipher), data,
                               size);
  }
  if constexpr (std::is_same_v<Cipher, Twofish>) {
    CheckNamedPaths(cipher, twofish_paths::kPaths, twofish_paths::Available,
                    twofish_paths::RunBlocks, data, size, offset);
  }
  if constexpr (std::is_same_v<Cipher, Des> || std::is_same_v<Cipher, TripleDes>) {
    CheckNamedPaths(cipher, des_paths::kPaths, des_paths::Available, RunDesPath<Cipher>, data,
                    size, offset);
  }
}

}  // namespace
}  // namespace quillan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillan;
  if (size < 3) return 0;
  const std::uint8_t which = data[0];
  const std::uint8_t size_byte = data[1];
  const std::size_t offset = data[2] % 16;
  data += 3;
  size -= 3;
  switch (which % 8) {
    case 0: Run<Serpent>(8, 256, size_byte, data, size, offset); break;
    case 1: Run<Twofish>(8, 256, size_byte, data, size, offset); break;
    case 2: Run<Mars>(32, 1248, size_byte, data, size, offset); break;
    case 3: Run<Rc6>(8, 2048, size_byte, data, size, offset); break;
    case 4: Run<Cast256>(8, 256, size_byte, data, size, offset); break;
    case 5: Run<Cast128>(8, 128, size_byte, data, size, offset); break;
    case 6: Run<Des>(8, 64, size_byte, data, size, offset); break;
    default: Run<TripleDes>(8, 192, size_byte, data, size, offset); break;
  }
  return 0;
}
