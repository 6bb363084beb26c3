// Base64, RSA and the number texts against the best peer in the same run: Base64 over 1 MiB
// against OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock, the rsaen command's modular
// exponentiation at 1024, 2048 and 4096 bits against OpenSSL's BN_mod_exp_mont, and
// int2hex/hex2int of a 10000-digit number against GMP's own conversions; and our portable
// constant-time exponentiation (the path that builds without GMP and without IFMA take) at
// 1024, 2048 and 4096 bits against GMP's mpn_sec_powm on the same numbers. The RSA rows count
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
#include "cryptolib/montgomery/pow_paths.h"
#include "cryptolib/natural_number.h"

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

// The exponentiation alone, in limbs: the portable path against mpn_sec_powm with its scratch
// space found once, as a caller of GMP would.
void RegisterPortablePow(int bits) {
  struct Limbs {
    quillan::numbers::Number base, exponent, modulus;
    explicit Limbs(int bits) {
      const ModExpInput input = MakeModExpInput(bits);
      quillan::numbers::SetFromHex(modulus, input.n_hex);
      quillan::numbers::SetFromHex(exponent, input.d_hex);
      // A base of the modulus's length, below it.
      quillan::numbers::SetFromHex(base, input.d_hex.substr(1) + "5");
      quillan::numbers::Mod(base, base, modulus);
    }
  };
  const std::string row = "modexp-portable" + std::to_string(bits);
  RegisterPair(
      row, "gmp",
      [bits](benchmark::State& state) {
        const Limbs in(bits);
        std::vector<std::uint64_t> out(in.modulus.limbs().size());
        RunBytes(state, static_cast<std::size_t>(bits / 8), [&] {
          quillan::montgomery::PowOnPath(
              quillan::montgomery::PowPath::kPortable, out.data(), in.base.limbs().data(),
              in.base.limbs().size(), in.exponent.limbs().data(),
              quillan::numbers::BitLength(in.exponent), in.modulus.limbs().data(),
              in.modulus.limbs().size());
          benchmark::DoNotOptimize(out.data());
        });
      },
      [bits](benchmark::State& state) {
        const Limbs in(bits);
        const auto n = static_cast<mp_size_t>(in.modulus.limbs().size());
        const auto base_size = static_cast<mp_size_t>(in.base.limbs().size());
        const std::size_t exponent_bits = quillan::numbers::BitLength(in.exponent);
        std::vector<mp_limb_t> out(static_cast<std::size_t>(n));
        std::vector<mp_limb_t> scratch(
            static_cast<std::size_t>(mpn_sec_powm_itch(base_size, exponent_bits, n)));
        RunBytes(state, static_cast<std::size_t>(bits / 8), [&] {
          mpn_sec_powm(out.data(), reinterpret_cast<const mp_limb_t*>(in.base.limbs().data()),
                       base_size, reinterpret_cast<const mp_limb_t*>(in.exponent.limbs().data()),
                       exponent_bits, reinterpret_cast<const mp_limb_t*>(in.modulus.limbs().data()),
                       n, scratch.data());
          benchmark::DoNotOptimize(out.data());
        });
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
  for (const int bits : {1024, 2048, 4096}) RegisterPortablePow(bits);
  RegisterNumberTexts();
  return quillan::bench::RunAndSummarize(argc, argv, "numbers");
}
