// The crypto library's commands against Crypto++ doing the same work in the same run:
// encodebin (8-bit CFB + Base64), hashbin, zipbin, a 2048-bit rsaen and a 10000-digit int2hex.
#include <benchmark/benchmark.h>
#include <cryptopp/base64.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/integer.h>
// Crypto++ declares its Weak namespace only when this is defined before its MD5 header, and the
// modular-exponentiation benchmark below needs Weak::MD5.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>
#include <zlib.h>

#include <random>
#include <string>

#include "cryptolib/crypto_api.h"

namespace {

// A fixed seed gives the same bytes on every call and every run, so our side and the Crypto++ side
// always work on identical input; each byte is the low eight bits of one generator output.
std::string RandomBytes(std::size_t n) {
  std::mt19937 rng(42);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

const CryptoPP::byte* Bytes(const std::string& s) {
  return reinterpret_cast<const CryptoPP::byte*>(s.data());
}

// The throughput counts input bytes only, not the longer Base64 output; it runs at 1 KiB and 64
// KiB, the same sizes as the Crypto++ counterpart.
void BM_EncodeBinBlowfish(benchmark::State& state) {
  const std::string data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quillan::cryptolib::EncodeBin(data, "pw", 1));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeBinBlowfish)->Arg(1024)->Arg(64 * 1024);

// Key derivation, IV derivation and mode setup all sit inside the timed loop, so each pass pays
// the whole one-shot cost that a single EncodeBin call pays.
void BM_CryptoppCfb8Blowfish(benchmark::State& state) {
  const std::string data = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CryptoPP::byte key[20];
    CryptoPP::SHA1().CalculateDigest(key, Bytes(std::string("pw")), 2);
    CryptoPP::byte iv[8] = {};
    // The IV is the encryption of an all-zero block under the SHA-1 key, done in place on iv.
    CryptoPP::Blowfish::Encryption(key, sizeof(key)).ProcessBlock(iv);
    CryptoPP::CFB_Mode<CryptoPP::Blowfish>::Encryption cfb;
    // A feedback size of 1 byte makes this 8-bit CFB: one Blowfish block encryption per input
    // byte.
    cfb.SetKey(key, sizeof(key),
               CryptoPP::MakeParameters(CryptoPP::Name::IV(),
                                        CryptoPP::ConstByteArrayParameter(
                                            static_cast<const CryptoPP::byte*>(iv), sizeof(iv)))(
                   CryptoPP::Name::FeedbackSize(), 1));
    std::string out;
    // The true argument pumps all input at once, and each attached filter is owned and freed by
    // the one before it. The false on the encoder turns off line breaks in the Base64 output.
    CryptoPP::StringSource(data, true,
                           new CryptoPP::StreamTransformationFilter(
                               cfb, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out),
                                                                false)));
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CryptoppCfb8Blowfish)->Arg(1024)->Arg(64 * 1024);

void BM_HashBinSha1(benchmark::State& state) {
  const std::string data = RandomBytes(64 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(quillan::cryptolib::HashBin(data, 26));
  state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_HashBinSha1);

void BM_CryptoppSha1(benchmark::State& state) {
  const std::string data = RandomBytes(64 * 1024);
  CryptoPP::byte digest[20];
  for (auto _ : state) {
    CryptoPP::SHA1().CalculateDigest(digest, Bytes(data), data.size());
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_CryptoppSha1);

// The loop stops once the text reaches at least 256 KiB, so the last append can overshoot
// slightly. The suffix varies the otherwise repeated phrase; the first pass, at size 0, appends
// "...dog 0".
std::string Compressible() {
  std::string text;
  while (text.size() < 256 * 1024) {
    text += "the quick brown fox jumps over the lazy dog " + std::to_string(text.size() % 977);
  }
  return text;
}

void BM_ZipBin(benchmark::State& state) {
  const std::string data = Compressible();
  for (auto _ : state) benchmark::DoNotOptimize(quillan::cryptolib::ZipBin(data));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_ZipBin);

void BM_ZlibCompress2(benchmark::State& state) {
  const std::string data = Compressible();
  // Sizing the output with compressBound means compress2 cannot run out of room. n is reset on
  // every pass because compress2 replaces it with the compressed length.
  std::string out(compressBound(data.size()), '\0');
  for (auto _ : state) {
    uLongf n = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, Bytes(data), data.size(),
              Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_ZlibCompress2);

struct RsaKey {
  CryptoPP::Integer d, n;
  std::string d_hex, n_hex;
};

// The function-local static generates the key once, on first use, outside any timed loop. Both RSA
// benchmarks therefore share one key.
const RsaKey& Key2048() {
  static const RsaKey key = [] {
    CryptoPP::AutoSeededRandomPool rng;
    CryptoPP::InvertibleRSAFunction f;
    f.Initialize(rng, 2048);
    RsaKey k{f.GetPrivateExponent(), f.GetModulus(), "", ""};
    k.d_hex = CryptoPP::IntToString(k.d, 16);
    k.n_hex = CryptoPP::IntToString(k.n, 16);
    return k;
  }();
  return key;
}

void BM_RsaEn2048(benchmark::State& state) {
  const RsaKey& key = Key2048();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quillan::cryptolib::RsaSign("message", key.d_hex, key.n_hex));
  }
}
BENCHMARK(BM_RsaEn2048)->Unit(benchmark::kMillisecond);

// The MD5 digest of the 7-byte "message" is read as a big-endian integer m. Then m^d mod n is
// converted to hex, which is the Crypto++ counterpart of RsaSign.
void BM_CryptoppModExp2048(benchmark::State& state) {
  const RsaKey& key = Key2048();
  for (auto _ : state) {
    CryptoPP::byte digest[16];
    CryptoPP::Weak::MD5().CalculateDigest(digest, Bytes(std::string("message")), 7);
    const CryptoPP::Integer m(digest, sizeof(digest));
    benchmark::DoNotOptimize(
        CryptoPP::IntToString(a_exp_b_mod_c(m, key.d, key.n), 16));
  }
}
BENCHMARK(BM_CryptoppModExp2048)->Unit(benchmark::kMillisecond);

// The leading "1" keeps the number free of a leading zero, and the result is exactly 10000 digits
// from a fixed seed.
std::string Decimal10000() {
  std::mt19937 rng(7);
  std::string digits = "1";
  while (digits.size() < 10000) digits += static_cast<char>('0' + rng() % 10);
  return digits;
}

void BM_Int2Hex10000(benchmark::State& state) {
  const std::string decimal = Decimal10000();
  for (auto _ : state) benchmark::DoNotOptimize(quillan::cryptolib::Int2Hex(decimal));
}
BENCHMARK(BM_Int2Hex10000)->Unit(benchmark::kMillisecond);

void BM_Hex2Int10000(benchmark::State& state) {
  // The hex input is built once, outside the loop, so only the conversion back to decimal is
  // timed.
  const std::string hex = quillan::cryptolib::Int2Hex(Decimal10000());
  for (auto _ : state) benchmark::DoNotOptimize(quillan::cryptolib::Hex2Int(hex));
}
BENCHMARK(BM_Hex2Int10000)->Unit(benchmark::kMillisecond);

void BM_CryptoppDecimalToHex10000(benchmark::State& state) {
  const std::string decimal = Decimal10000();
  for (auto _ : state) {
    // Parsing the decimal text stays inside the loop, matching Int2Hex, which also takes decimal
    // text.
    const CryptoPP::Integer n(decimal.c_str());
    benchmark::DoNotOptimize(CryptoPP::IntToString(n, 16));
  }
}
BENCHMARK(BM_CryptoppDecimalToHex10000)->Unit(benchmark::kMillisecond);

}  // namespace

// This stock main prints only Google Benchmark's own output, with no ratio summary.
BENCHMARK_MAIN();
