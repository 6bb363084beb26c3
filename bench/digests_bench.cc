// Throughput of RC4 and every digest on 64 KiB buffers, each beside the matching Crypto++
// algorithm in the same run (HAVAL, which Crypto++ lacks, alone). After the usual table a
// summary lists both speeds per algorithm and the ratio ours / Crypto++ (above 1: ours is
// faster).
#include <benchmark/benchmark.h>

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algorithms/haval.h"
#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/rc4.h"
#include "algorithms/ripemd128.h"
#include "algorithms/ripemd160.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "algorithms/tiger.h"
#include "peer_report.h"

namespace quillan {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

const std::vector<std::uint8_t>& Buffer() {
  static const std::vector<std::uint8_t> buffer = bench::PatternBytes(kBufferSize);
  return buffer;
}

template <typename HashClass>
void OurDigest(benchmark::State& state) {
  const auto& data = Buffer();
  HashClass hash;
  std::uint8_t digest[64];
  bench::RunBytes(state, data.size(), [&] {
    hash.Init();
    hash.Update(data.data(), data.size());
    hash.Final(digest);
    benchmark::DoNotOptimize(digest);
  });
}

template <typename CryptoppHash>
void PeerDigest(benchmark::State& state) {
  const auto& data = Buffer();
  CryptoppHash hash;
  std::uint8_t digest[64];
  bench::RunBytes(state, data.size(), [&] {
    hash.CalculateDigest(digest, data.data(), data.size());
    benchmark::DoNotOptimize(digest);
  });
}

constexpr std::uint8_t kRc4Key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void OurRc4(benchmark::State& state) {
  const auto& data = Buffer();
  std::vector<std::uint8_t> out(data.size());
  Rc4 cipher;
  cipher.Init(kRc4Key, 128);
  bench::RunBytes(state, data.size(), [&] {
    cipher.Encrypt(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
  });
}

void PeerRc4(benchmark::State& state) {
  const auto& data = Buffer();
  std::vector<std::uint8_t> out(data.size());
  CryptoPP::Weak::ARC4 cipher(kRc4Key, sizeof(kRc4Key));
  bench::RunBytes(state, data.size(), [&] {
    cipher.ProcessData(out.data(), data.data(), data.size());
    benchmark::DoNotOptimize(out.data());
  });
}

template <typename Ours, typename Peer>
void RegisterDigestPair(const std::string& name) {
  bench::RegisterPair(name, "cryptopp", OurDigest<Ours>, PeerDigest<Peer>);
}

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  bench::RegisterPair("RC4", "cryptopp", OurRc4, PeerRc4);
  RegisterDigestPair<Md4, CryptoPP::Weak::MD4>("MD4");
  RegisterDigestPair<Md5, CryptoPP::Weak::MD5>("MD5");
  RegisterDigestPair<Ripemd128, CryptoPP::RIPEMD128>("RIPEMD-128");
  RegisterDigestPair<Ripemd160, CryptoPP::RIPEMD160>("RIPEMD-160");
  RegisterDigestPair<Sha1, CryptoPP::SHA1>("SHA-1");
  RegisterDigestPair<Sha256, CryptoPP::SHA256>("SHA-256");
  RegisterDigestPair<Sha384, CryptoPP::SHA384>("SHA-384");
  RegisterDigestPair<Sha512, CryptoPP::SHA512>("SHA-512");
  RegisterDigestPair<Tiger, CryptoPP::Tiger>("Tiger");
  // HAVAL has no peer: Crypto++ dropped it. Its speed is reported alone.
  bench::RegisterPair("HAVAL", "", OurDigest<Haval>, nullptr);
  return bench::RunAndSummarize(argc, argv, "algorithm");
}
