// Throughput of every digest, CRC-32 and RC4 on 1 MiB buffers, each beside the fastest of
// Crypto++, Botan and OpenSSL (and zlib for CRC-32) in the same run. Further rows: the
// digests fed in small pieces, as a stream reader hands them over (ours and Botan the same
// way), and each digest path and CRC-32 path on its own (the portable code beside the run-time
// choice).
//
// After Google Benchmark's own output a table gives, per row, our speed, each peer's, the
// best peer and the ratio ours / best peer (above 1: ours is faster), in MB/s (10^6 bytes).
// With --benchmark_repetitions=N each figure is the median of the N runs.
#include <benchmark/benchmark.h>
#include <botan/hash.h>
#include <botan/stream_cipher.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/crc.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algorithms/crc32.h"
#include "algorithms/crc32_paths.h"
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

using Body = std::function<void(benchmark::State&)>;

constexpr std::size_t kBufferBytes = 1 << 20;
// A piece size that is no multiple of any block size, so that most pieces end mid-block.
constexpr std::size_t kPieceBytes = 100;

const std::vector<std::uint8_t>& Buffer() {
  static const std::vector<std::uint8_t> buffer = bench::PatternBytes(kBufferBytes);
  return buffer;
}

// Feeds the buffer in pieces of piece bytes (the whole buffer when piece is 0).
template <typename Feed>
void FeedInPieces(std::size_t piece, Feed&& feed) {
  const auto& data = Buffer();
  if (piece == 0) piece = data.size();
  for (std::size_t done = 0; done < data.size(); done += piece) {
    feed(data.data() + done, std::min(piece, data.size() - done));
  }
}

template <typename HashClass>
Body OurDigest(std::size_t piece = 0) {
  return [piece](benchmark::State& state) {
    HashClass hash;
    std::uint8_t digest[64];
    bench::RunBytes(state, kBufferBytes, [&] {
      hash.Init();
      FeedInPieces(piece, [&](const std::uint8_t* p, std::size_t n) { hash.Update(p, n); });
      hash.Final(digest);
      benchmark::DoNotOptimize(digest);
    });
  };
}

// SHA-512 through one of its compression paths, the padding left out.
Body OurSha512Path(sha512_internal::CompressFunction compress) {
  return [compress](benchmark::State& state) {
    std::uint64_t chain[8] = {};
    bench::RunBytes(state, kBufferBytes, [&] {
      compress(chain, Buffer().data(), kBufferBytes / 128);
      benchmark::DoNotOptimize(chain);
    });
  };
}

template <typename CryptoppHash>
Body CryptoppDigest() {
  return [](benchmark::State& state) {
    CryptoppHash hash;
    std::uint8_t digest[64];
    bench::RunBytes(state, kBufferBytes, [&] {
      hash.CalculateDigest(digest, Buffer().data(), kBufferBytes);
      benchmark::DoNotOptimize(digest);
    });
  };
}

Body BotanDigest(const std::string& name, std::size_t piece = 0) {
  return [name, piece](benchmark::State& state) {
    std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw(name);
    std::vector<std::uint8_t> digest(hash->output_length());
    bench::RunBytes(state, kBufferBytes, [&] {
      FeedInPieces(piece, [&](const std::uint8_t* p, std::size_t n) { hash->update(p, n); });
      hash->final(digest.data());
      benchmark::DoNotOptimize(digest.data());
    });
  };
}

Body OpensslDigest(const EVP_MD* md, std::size_t piece = 0) {
  return [md, piece](benchmark::State& state) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    bench::RunBytes(state, kBufferBytes, [&] {
      unsigned int length = 0;
      EVP_DigestInit_ex(context, md, nullptr);
      FeedInPieces(piece,
                   [&](const std::uint8_t* p, std::size_t n) { EVP_DigestUpdate(context, p, n); });
      EVP_DigestFinal_ex(context, digest, &length);
      benchmark::DoNotOptimize(digest);
    });
    EVP_MD_CTX_free(context);
  };
}

std::vector<std::string> row_order;

void Register(const std::string& row, const std::string& side, Body body) {
  if (std::find(row_order.begin(), row_order.end(), row) == row_order.end()) {
    row_order.push_back(row);
  }
  benchmark::RegisterBenchmark((row + "/" + side).c_str(), body);
}

// One digest row with the peers that have the algorithm (a null or empty name: no such peer),
// and the same digest fed in small pieces.
void RegisterDigest(const std::string& row, Body ours, Body ours_in_pieces, Body cryptopp,
                    const char* botan, const char* openssl) {
  Register(row, "ours", std::move(ours));
  if (cryptopp) Register(row, "cryptopp", std::move(cryptopp));
  const bool has_botan = botan != nullptr && Botan::HashFunction::create(botan) != nullptr;
  if (has_botan) Register(row, "botan", BotanDigest(botan));
  EVP_MD* md = openssl != nullptr ? EVP_MD_fetch(nullptr, openssl, nullptr) : nullptr;
  if (md != nullptr) Register(row, "openssl", OpensslDigest(md));
  const std::string pieces = row + " in " + std::to_string(kPieceBytes) + "-byte pieces";
  Register(pieces, "ours", std::move(ours_in_pieces));
  if (has_botan) Register(pieces, "botan", BotanDigest(botan, kPieceBytes));
  if (md != nullptr) Register(pieces, "openssl", OpensslDigest(md, kPieceBytes));
}

template <typename Ours, typename CryptoppHash>
void RegisterDigest(const std::string& row, const char* botan, const char* openssl) {
  RegisterDigest(row, OurDigest<Ours>(), OurDigest<Ours>(kPieceBytes),
                 CryptoppDigest<CryptoppHash>(), botan, openssl);
}

void RegisterCrc32() {
  const std::string row = "CRC-32";
  Register(row, "ours", [](benchmark::State& state) {
    bench::RunBytes(state, kBufferBytes, [&] {
      benchmark::DoNotOptimize(Crc32Update(0, Buffer().data(), kBufferBytes));
    });
  });
  Register(row, "zlib", [](benchmark::State& state) {
    bench::RunBytes(state, kBufferBytes, [&] {
      benchmark::DoNotOptimize(crc32(0, Buffer().data(), static_cast<uInt>(kBufferBytes)));
    });
  });
  Register(row, "cryptopp", CryptoppDigest<CryptoPP::CRC32>());
  Register(row, "botan", BotanDigest("CRC32"));
  // Each path on its own, beside zlib.
  const std::pair<crc32_paths::Path, const char*> paths[] = {
      {crc32_paths::Path::kPortable, "CRC-32, tables"},
      {crc32_paths::Path::kPclmul, "CRC-32, PCLMULQDQ"},
      {crc32_paths::Path::kAvx512Vpclmul, "CRC-32, AVX-512 VPCLMULQDQ"}};
  for (const auto& [path, path_row] : paths) {
    if (!crc32_paths::Available(path)) continue;
    Register(path_row, "ours", [path = path](benchmark::State& state) {
      bench::RunBytes(state, kBufferBytes, [&] {
        benchmark::DoNotOptimize(crc32_paths::Update(path, 0, Buffer().data(), kBufferBytes));
      });
    });
    Register(path_row, "zlib", [](benchmark::State& state) {
      bench::RunBytes(state, kBufferBytes, [&] {
        benchmark::DoNotOptimize(crc32(0, Buffer().data(), static_cast<uInt>(kBufferBytes)));
      });
    });
  }
}

constexpr std::uint8_t kRc4Key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// RC4 in place over the buffer, as the stream commands use it.
void RegisterRc4() {
  const std::string row = "RC4";
  Register(row, "ours", [](benchmark::State& state) {
    std::vector<std::uint8_t> data = Buffer();
    Rc4 cipher;
    cipher.Init(kRc4Key, 128);
    bench::RunBytes(state, data.size(), [&] {
      cipher.Encrypt(data.data(), data.data(), data.size());
      benchmark::DoNotOptimize(data.data());
    });
  });
  Register(row, "cryptopp", [](benchmark::State& state) {
    std::vector<std::uint8_t> data = Buffer();
    CryptoPP::Weak::ARC4 cipher(kRc4Key, sizeof(kRc4Key));
    bench::RunBytes(state, data.size(), [&] {
      cipher.ProcessData(data.data(), data.data(), data.size());
      benchmark::DoNotOptimize(data.data());
    });
  });
  if (Botan::StreamCipher::create("RC4") != nullptr) {
    Register(row, "botan", [](benchmark::State& state) {
      std::vector<std::uint8_t> data = Buffer();
      std::unique_ptr<Botan::StreamCipher> cipher = Botan::StreamCipher::create("RC4");
      cipher->set_key(kRc4Key, sizeof(kRc4Key));
      bench::RunBytes(state, data.size(), [&] {
        cipher->cipher1(data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
      });
    });
  }
  if (EVP_CIPHER* rc4 = EVP_CIPHER_fetch(nullptr, "RC4", nullptr)) {
    Register(row, "openssl", [rc4](benchmark::State& state) {
      std::vector<std::uint8_t> data = Buffer();
      EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
      EVP_EncryptInit_ex(context, rc4, nullptr, kRc4Key, nullptr);
      bench::RunBytes(state, data.size(), [&] {
        int length = 0;
        EVP_EncryptUpdate(context, data.data(), &length, data.data(),
                          static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
      });
      EVP_CIPHER_CTX_free(context);
    });
  }
}

// Keeps each run's throughput under its row (the name up to the last '/') and side; with
// repetitions the median stands in for the single runs.
class BestPeerReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      const auto slash = name.rfind('/');
      const auto it = run.counters.find("bytes_per_second");
      if (slash == std::string::npos || it == run.counters.end()) continue;
      const std::string key = name;
      if (!median && medians_.count(key) > 0) continue;
      if (median) medians_.insert(key);
      speeds_[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
    }
  }

  void PrintSummary() const {
    constexpr double kMB = 1e6;
    std::printf("\n%-30s %10s %10s %10s %10s %10s %-9s %6s\n", "algorithm (MB/s)", "ours",
                "openssl", "cryptopp", "botan", "zlib", "best", "ratio");
    for (const std::string& row : row_order) {
      const auto found = speeds_.find(row);
      if (found == speeds_.end()) continue;
      const std::map<std::string, double>& sides = found->second;
      auto side = [&](const char* name) {
        const auto it = sides.find(name);
        return it == sides.end() ? 0.0 : it->second / kMB;
      };
      std::string best_name = "-";
      double best = 0;
      for (const auto& [name, speed] : sides) {
        if (name != "ours" && speed > best) {
          best = speed;
          best_name = name;
        }
      }
      std::printf("%-30s %10.1f %10.1f %10.1f %10.1f %10.1f %-9s %6.2f\n", row.c_str(),
                  side("ours"), side("openssl"), side("cryptopp"), side("botan"), side("zlib"),
                  best_name.c_str(), best > 0 ? side("ours") * kMB / best : 0.0);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> speeds_;
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace quillan

int main(int argc, char** argv) {
  using namespace quillan;
  // MD4 and RC4 live in OpenSSL's legacy provider.
  OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER_load(nullptr, "default");
  RegisterRc4();
  RegisterCrc32();
  RegisterDigest<Md4, CryptoPP::Weak::MD4>("MD4", "MD4", "MD4");
  RegisterDigest<Md5, CryptoPP::Weak::MD5>("MD5", "MD5", "MD5");
  RegisterDigest<Ripemd128, CryptoPP::RIPEMD128>("RIPEMD-128", nullptr, nullptr);
  RegisterDigest<Ripemd160, CryptoPP::RIPEMD160>("RIPEMD-160", "RIPEMD-160", "RIPEMD160");
  RegisterDigest<Sha1, CryptoPP::SHA1>("SHA-1", "SHA-1", "SHA1");
  RegisterDigest<Sha256, CryptoPP::SHA256>("SHA-256", "SHA-256", "SHA256");
  RegisterDigest<Sha384, CryptoPP::SHA384>("SHA-384", "SHA-384", "SHA384");
  RegisterDigest<Sha512, CryptoPP::SHA512>("SHA-512", "SHA-512", "SHA512");
  RegisterDigest<Tiger, CryptoPP::Tiger>("Tiger", "Tiger", nullptr);
  // HAVAL has no peer: none of the peers carries it. Its speed is reported alone.
  Register("HAVAL", "ours", OurDigest<Haval>());
  Register("SHA-512 compression, portable", "ours",
           OurSha512Path(sha512_internal::CompressPortable));
  if (sha512_internal::Avx2Usable()) {
    Register("SHA-512 compression, AVX2", "ours", OurSha512Path(sha512_internal::CompressWithAvx2));
  }
  if (sha512_internal::Avx512Usable()) {
    Register("SHA-512 compression, AVX-512", "ours",
             OurSha512Path(sha512_internal::CompressWithAvx512));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestPeerReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
