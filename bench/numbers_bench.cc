// Base64, RSA and the number texts against the best peer in the same run: Base64 over 1 MiB
// against OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock, the rsaen command's modular
// exponentiation at 1024, 2048 and 4096 bits against OpenSSL's BN_mod_exp_mont, and
// int2hex/hex2int of a 10000-digit number against GMP's own conversions. The RSA rows count
// the modulus bytes and the number rows the 10000 digits as the bytes of one run, so that the
// summary's ratio is ours / peer for them too.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "peer_report.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/frame/base64.h"

namespace {

using quillan::bench::PatternBytes;
using quillan::bench::RegisterPair;
using quillan::bench::RunBytes;

constexpr std::size_t kBase64Bytes = 1 << 20;

void RegisterBase64() {
  RegisterPair(
      "base64/encode", "openssl",
      [](benchmark::State& state) {
        const std::vector<std::uint8_t> data = PatternBytes(kBase64Bytes);
        RunBytes(state, data.size(), [&] {
          benchmark::DoNotOptimize(quillan::Base64Encode(data.data(), data.size()));
        });
      },
      [](benchmark::State& state) {
        const std::vector<std::uint8_t> data = PatternBytes(kBase64Bytes);
        // The peer gets its output buffer for nothing; we return a fresh string each time.
        std::vector<unsigned char> out(data.size() / 3 * 4 + 8);
        RunBytes(state, data.size(), [&] {
          benchmark::DoNotOptimize(
              EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size())));
          benchmark::ClobberMemory();
        });
      });
  RegisterPair(
      "base64/decode", "openssl",
      [](benchmark::State& state) {
        const std::vector<std::uint8_t> data = PatternBytes(kBase64Bytes);
        const std::string text = quillan::Base64Encode(data.data(), data.size());
        RunBytes(state, data.size(),
                 [&] { benchmark::DoNotOptimize(quillan::Base64Decode(text)); });
      },
      [](benchmark::State& state) {
        const std::vector<std::uint8_t> data = PatternBytes(kBase64Bytes);
        const std::string text = quillan::Base64Encode(data.data(), data.size());
        std::vector<unsigned char> out(text.size() / 4 * 3 + 8);
        RunBytes(state, data.size(), [&] {
          benchmark::DoNotOptimize(
              EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size())));
          benchmark::ClobberMemory();
        });
      });
}

// An odd modulus of exactly `bits` bits and a private-sized exponent below it, as hex texts.
struct ModExpInput {
  std::string d_hex;
  std::string n_hex;
};

ModExpInput MakeModExpInput(int bits) {
  std::mt19937 rng(static_cast<std::uint32_t>(bits));
  auto hex = [&](bool top, bool odd) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(bits / 4), '0');
    for (char& c : text) c = kDigits[rng() % 16];
    if (top) text.front() = kDigits[8 + rng() % 8];
    if (odd) text.back() = kDigits[2 * (rng() % 8) + 1];
    return text;
  };
  ModExpInput input;
  input.n_hex = hex(true, true);
  input.d_hex = hex(false, false);
  input.d_hex.front() = '7';  // below the modulus, with its full length
  return input;
}

// Our side: the rsaen command (MD5 digest, hex in and out, the exponentiation in constant
// time). The peer's side does the same work with OpenSSL: digest, hex parsing, exponentiation
// with BN_mod_exp_mont, hex out.
void RegisterModExp(int bits) {
  const std::string row = "rsa/modexp" + std::to_string(bits);
  RegisterPair(
      row, "openssl",
      [bits](benchmark::State& state) {
        const ModExpInput input = MakeModExpInput(bits);
        RunBytes(state, static_cast<std::size_t>(bits / 8), [&] {
          benchmark::DoNotOptimize(
              quillan::cryptolib::RsaSign("message", input.d_hex, input.n_hex));
        });
      },
      [bits](benchmark::State& state) {
        const ModExpInput input = MakeModExpInput(bits);
        BN_CTX* ctx = BN_CTX_new();
        RunBytes(state, static_cast<std::size_t>(bits / 8), [&] {
          unsigned char digest[EVP_MAX_MD_SIZE];
          unsigned int digest_size = 0;
          EVP_Digest("message", 7, digest, &digest_size, EVP_md5(), nullptr);
          BIGNUM* m = BN_bin2bn(digest, static_cast<int>(digest_size), nullptr);
          BIGNUM* d = nullptr;
          BIGNUM* n = nullptr;
          BN_hex2bn(&d, input.d_hex.c_str());
          BN_hex2bn(&n, input.n_hex.c_str());
          BIGNUM* s = BN_new();
          BN_mod_exp_mont(s, m, d, n, ctx, nullptr);
          char* text = BN_bn2hex(s);
          benchmark::DoNotOptimize(text);
          OPENSSL_free(text);
          BN_free(s);
          BN_clear_free(d);
          BN_free(n);
          BN_free(m);
        });
        BN_CTX_free(ctx);
      });
}

constexpr std::size_t kDigits = 10000;

std::string Decimal10000() {
  std::mt19937 rng(7);
  std::string digits = "1";
  while (digits.size() < kDigits) digits += static_cast<char>('0' + rng() % 10);
  return digits;
}

std::string GmpConvert(const std::string& text, int from_base, int to_base) {
  mpz_t value;
  mpz_init(value);
  mpz_set_str(value, text.c_str(), from_base);
  std::string out(mpz_sizeinbase(value, to_base < 0 ? -to_base : to_base) + 2, '\0');
  mpz_get_str(out.data(), to_base, value);
  mpz_clear(value);
  return out;
}

void RegisterNumberTexts() {
  RegisterPair(
      "numbers/dec2hex10000", "gmp",
      [](benchmark::State& state) {
        const std::string decimal = Decimal10000();
        RunBytes(state, kDigits,
                 [&] { benchmark::DoNotOptimize(quillan::cryptolib::Int2Hex(decimal)); });
      },
      [](benchmark::State& state) {
        const std::string decimal = Decimal10000();
        RunBytes(state, kDigits, [&] { benchmark::DoNotOptimize(GmpConvert(decimal, 10, -16)); });
      });
  RegisterPair(
      "numbers/hex2dec10000", "gmp",
      [](benchmark::State& state) {
        const std::string hex = quillan::cryptolib::Int2Hex(Decimal10000());
        RunBytes(state, kDigits,
                 [&] { benchmark::DoNotOptimize(quillan::cryptolib::Hex2Int(hex)); });
      },
      [](benchmark::State& state) {
        const std::string hex = quillan::cryptolib::Int2Hex(Decimal10000());
        RunBytes(state, kDigits, [&] { benchmark::DoNotOptimize(GmpConvert(hex, 16, 10)); });
      });
}

}  // namespace

int main(int argc, char** argv) {
  RegisterBase64();
  for (const int bits : {1024, 2048, 4096}) RegisterModExp(bits);
  RegisterNumberTexts();
  return quillan::bench::RunAndSummarize(argc, argv, "numbers");
}
