// Every digest path chosen at run time by processor feature is held to the portable code on
// arbitrary input: the SHA-1 and SHA-256 compressions on the SHA extensions, SHA-512's on AVX2
// and AVX-512, from a chaining state taken from the input over its whole blocks; the digest
// classes fed whole and in pieces whose sizes the input picks (the buffering of Update); and
// every CRC-32 path that runs here (tables, PCLMULQDQ and AVX-512 folding) against zlib,
// whole and carried over the same pieces.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "algorithms/crc32.h"
#include "algorithms/crc32_paths.h"
#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"

namespace {

using quillan::Hash;

// The state words taken from the start of the input (zeros where it is shorter).
template <typename Word, std::size_t kWords>
void StateFromInput(const std::uint8_t* data, std::size_t size, Word (&state)[kWords]) {
  std::memset(state, 0, sizeof(state));
  std::memcpy(state, data, size < sizeof(state) ? size : sizeof(state));
}

template <typename Word, std::size_t kWords, typename Compress>
void ExpectSameCompression(Compress portable, Compress fast, std::size_t block_bytes,
                           const std::uint8_t* data, std::size_t size) {
  Word expected[kWords];
  Word got[kWords];
  StateFromInput(data, size, expected);
  std::memcpy(got, expected, sizeof(got));
  portable(expected, data, size / block_bytes);
  fast(got, data, size / block_bytes);
  if (std::memcmp(expected, got, sizeof(got)) != 0) std::abort();
}

// Piece sizes from the input's bytes in turn (0 to 255 each; empty pieces included) until the
// message is used up.
std::vector<std::size_t> PieceSizes(const std::uint8_t* data, std::size_t size) {
  std::vector<std::size_t> pieces;
  std::size_t left = size;
  for (std::size_t k = 0; left > 0; ++k) {
    const std::size_t want = size > 0 ? data[k % size] : 0;
    const std::size_t piece = want < left ? want : left;
    pieces.push_back(piece);
    left -= piece;
    if (k > 4 * size + 16) {
      pieces.push_back(left);
      break;
    }
  }
  return pieces;
}

void ExpectSameDigestInPieces(std::unique_ptr<Hash> whole, std::unique_ptr<Hash> in_pieces,
                              const std::uint8_t* data, std::size_t size,
                              const std::vector<std::size_t>& pieces) {
  std::uint8_t expected[64];
  std::uint8_t got[64];
  whole->Init();
  whole->Update(data, size);
  whole->Final(expected);
  in_pieces->Init();
  std::size_t done = 0;
  for (const std::size_t piece : pieces) {
    in_pieces->Update(data + done, piece);
    done += piece;
  }
  in_pieces->Final(got);
  if (std::memcmp(expected, got, static_cast<std::size_t>(whole->HashSize()) / 8) != 0) {
    std::abort();
  }
}

template <typename HashClass>
void ExpectSameDigestInPieces(const std::uint8_t* data, std::size_t size,
                              const std::vector<std::size_t>& pieces) {
  ExpectSameDigestInPieces(std::make_unique<HashClass>(), std::make_unique<HashClass>(), data,
                           size, pieces);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace sha1 = quillan::sha1_internal;
  namespace sha256 = quillan::sha256_internal;
  namespace sha512 = quillan::sha512_internal;
  if (sha1::ShaExtensionsUsable()) {
    ExpectSameCompression<std::uint32_t, 5>(sha1::CompressPortable,
                                            sha1::CompressWithShaExtensions, 64, data, size);
  }
  if (sha256::ShaExtensionsUsable()) {
    ExpectSameCompression<std::uint32_t, 8>(sha256::CompressPortable,
                                            sha256::CompressWithShaExtensions, 64, data, size);
  }
  if (sha512::Avx2Usable()) {
    ExpectSameCompression<std::uint64_t, 8>(sha512::CompressPortable, sha512::CompressWithAvx2,
                                            128, data, size);
  }
  if (sha512::Avx512Usable()) {
    ExpectSameCompression<std::uint64_t, 8>(sha512::CompressPortable, sha512::CompressWithAvx512,
                                            128, data, size);
  }

  const std::vector<std::size_t> pieces = PieceSizes(data, size);
  ExpectSameDigestInPieces<quillan::Md4>(data, size, pieces);
  ExpectSameDigestInPieces<quillan::Md5>(data, size, pieces);
  ExpectSameDigestInPieces<quillan::Sha1>(data, size, pieces);
  ExpectSameDigestInPieces<quillan::Sha256>(data, size, pieces);
  ExpectSameDigestInPieces<quillan::Sha384>(data, size, pieces);
  ExpectSameDigestInPieces<quillan::Sha512>(data, size, pieces);

  const std::uint32_t expected_crc =
      static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
  if (quillan::Crc32Update(0, data, size) != expected_crc) std::abort();
  for (const quillan::crc32_paths::Path path : quillan::crc32_paths::kPaths) {
    if (!quillan::crc32_paths::Available(path)) continue;
    if (quillan::crc32_paths::Update(path, 0, data, size) != expected_crc) std::abort();
    std::uint32_t crc = 0;
    std::size_t done = 0;
    for (const std::size_t piece : pieces) {
      crc = quillan::crc32_paths::Update(path, crc, data + done, piece);
      done += piece;
    }
    if (crc != expected_crc) std::abort();
  }
  return 0;
}
