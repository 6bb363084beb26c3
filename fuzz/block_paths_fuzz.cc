// Rijndael's fast paths against its table-driven rounds, and the frame's chunked CBC and
// windowed 8-bit CFB decryption against the same modes run one block (or byte) at a time:
// mode, key, IV, data and the points where the data is split over calls all come from the
// input, and every result and final chaining value must agree.
//   byte 0: mode, byte 1: key size, byte 2: path, byte 3: split count (0-3), then two bytes
//   per split point, 32 key bytes, 16 IV bytes, and the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "algorithms/rijndael.h"
#include "algorithms/rijndael_paths.h"

namespace {

using quillan::Rijndael;
using quillan::rijndael::AesPath;

constexpr std::size_t kBlock = 16;

enum Mode : std::uint8_t {
  kEcbEncrypt, kEcbDecrypt, kCbcEncrypt, kCbcDecrypt, kCfb8Encrypt, kCfb8Decrypt,
  kCfbBlockEncrypt, kCfbBlockDecrypt, kOfb, kCtr, kModeCount
};

void RunMode(Rijndael& cipher, Mode mode, const std::uint8_t* in, std::uint8_t* out,
             std::size_t n) {
  switch (mode) {
    case kEcbEncrypt: cipher.EncryptECBBlocks(in, out, n / kBlock); break;
    case kEcbDecrypt: cipher.DecryptECBBlocks(in, out, n / kBlock); break;
    case kCbcEncrypt: cipher.EncryptCBC(in, out, n); break;
    case kCbcDecrypt: cipher.DecryptCBC(in, out, n); break;
    case kCfb8Encrypt: cipher.EncryptCFB8bit(in, out, n); break;
    case kCfb8Decrypt: cipher.DecryptCFB8bit(in, out, n); break;
    case kCfbBlockEncrypt: cipher.EncryptCFBblock(in, out, n); break;
    case kCfbBlockDecrypt: cipher.DecryptCFBblock(in, out, n); break;
    case kOfb: cipher.EncryptOFB(in, out, n); break;
    case kCtr: cipher.EncryptCTR(in, out, n); break;
    case kModeCount: break;
  }
}

// CBC and 8-bit CFB decryption one block or byte at a time on the one-block calls, the CV in
// cv; a partial final block of CBC is E(CV) XOR data.
void SerialDecrypt(Rijndael& cipher, Mode mode, std::uint8_t* cv, const std::uint8_t* in,
                   std::uint8_t* out, std::size_t n) {
  std::uint8_t block[kBlock];
  if (mode == kCfb8Decrypt) {
    for (std::size_t i = 0; i < n; ++i) {
      cipher.EncryptECB(cv, block);
      std::memmove(cv, cv + 1, kBlock - 1);
      cv[kBlock - 1] = in[i];
      out[i] = in[i] ^ block[0];
    }
    return;
  }
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    std::uint8_t saved[kBlock];
    std::memcpy(saved, in + i, kBlock);
    cipher.DecryptECB(saved, block);
    for (std::size_t k = 0; k < kBlock; ++k) out[i + k] = block[k] ^ cv[k];
    std::memcpy(cv, saved, kBlock);
  }
  if (i < n) {
    cipher.EncryptECB(cv, cv);
    for (std::size_t k = 0; i + k < n; ++k) out[i + k] = in[i + k] ^ cv[k];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 4;
  if (size < kHeader) return 0;
  const Mode mode = static_cast<Mode>(data[0] % kModeCount);
  const std::uint32_t key_bits = data[1] < 3 ? 128 + 64 * data[1] : (data[1] % 64 + 1) * 4;
  std::vector<AesPath> fast_paths;
  for (const AesPath path : quillan::rijndael::kAllAesPaths) {
    if (path != AesPath::kTables && quillan::rijndael::AesPathAvailable(path)) {
      fast_paths.push_back(path);
    }
  }
  const std::size_t split_count = data[3] % 4;
  std::size_t at = kHeader;
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < split_count && at + 2 <= size; ++i, at += 2) {
    cuts.push_back(std::size_t{data[at]} << 8 | data[at + 1]);
  }
  std::uint8_t key[32] = {};
  std::uint8_t iv[kBlock] = {};
  const std::size_t key_taken = std::min(sizeof(key), size - at);
  std::memcpy(key, data + at, key_taken);
  at += key_taken;
  const std::size_t iv_taken = std::min(sizeof(iv), size - at);
  std::memcpy(iv, data + at, iv_taken);
  at += iv_taken;
  const bool whole_blocks = mode == kEcbEncrypt || mode == kEcbDecrypt;
  std::vector<std::uint8_t> input(data + at, data + size);
  if (whole_blocks) input.resize(input.size() / kBlock * kBlock);
  const std::size_t n = input.size();
  for (std::size_t& cut : cuts) {
    cut = n == 0 ? 0 : cut % (n + 1);
    if (whole_blocks) cut -= cut % kBlock;
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(n);

  Rijndael tables;
  tables.UsePath(AesPath::kTables);
  tables.Init(key, key_bits, iv);
  std::vector<std::uint8_t> expected = input;  // in place
  std::size_t done = 0;
  for (const std::size_t cut : cuts) {
    RunMode(tables, mode, expected.data() + done, expected.data() + done, cut - done);
    done = cut;
  }
  std::uint8_t expected_cv[kBlock];
  tables.GetChainValue(expected_cv);

  if (mode == kCbcDecrypt || mode == kCfb8Decrypt) {
    std::uint8_t cv[kBlock];
    std::memcpy(cv, iv, kBlock);
    std::vector<std::uint8_t> serial(n);
    done = 0;
    for (const std::size_t cut : cuts) {
      SerialDecrypt(tables, mode, cv, input.data() + done, serial.data() + done, cut - done);
      done = cut;
    }
    if (serial != expected || std::memcmp(cv, expected_cv, kBlock) != 0) std::abort();
  }

  if (!fast_paths.empty()) {
    Rijndael fast;
    fast.UsePath(fast_paths[data[2] % fast_paths.size()]);
    fast.Init(key, key_bits, iv);
    // Apart and misaligned by one byte, while the tables ran in place.
    std::vector<std::uint8_t> out(n + 1);
    done = 0;
    for (const std::size_t cut : cuts) {
      RunMode(fast, mode, input.data() + done, out.data() + 1 + done, cut - done);
      done = cut;
    }
    std::uint8_t cv[kBlock];
    fast.GetChainValue(cv);
    if (!std::equal(expected.begin(), expected.end(), out.begin() + 1) ||
        std::memcmp(cv, expected_cv, kBlock) != 0) {
      std::abort();
    }
  }
  return 0;
}
