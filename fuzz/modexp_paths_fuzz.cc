// Every constant-time exponentiation path that runs on this processor, held to GMP's mpz_powm
// on numbers the input picks: two bytes choose the modulus length (up to 4352 bits, past the
// IFMA path's largest size), one byte the exponent length (up to 2048 bits), then come the
// modulus, the exponent and the base. The modulus is made odd, the exponent nonzero and the
// base is reduced and nonzero, as the paths require.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cryptolib/gmp_number.h"
#include "cryptolib/montgomery/pow_paths.h"

namespace {

using quillan::gmp::Number;
using quillan::montgomery::PowPath;

// Takes up to count bytes from the front of the input as a big-endian number.
void TakeNumber(const std::uint8_t*& data, std::size_t& size, std::size_t count, Number& out) {
  if (count > size) count = size;
  mpz_import(out.get(), count, 1, 1, 0, 0, data);
  data += count;
  size -= count;
}

const std::uint64_t* Limbs(const Number& n) {
  return reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(n.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t modulus_bytes = 1 + (std::size_t{data[0]} << 8 | data[1]) % 544;
  const std::size_t exponent_bytes = 1 + std::size_t{data[2]};
  data += 3;
  size -= 3;
  Number modulus, exponent, base, expected, via_mod_pow;
  TakeNumber(data, size, modulus_bytes, modulus);
  TakeNumber(data, size, exponent_bytes, exponent);
  TakeNumber(data, size, size, base);
  mpz_setbit(modulus.get(), 0);
  if (mpz_cmp_ui(modulus.get(), 1) == 0) return 0;  // no base below it but zero
  if (exponent.IsZero()) mpz_set_ui(exponent.get(), 1);
  mpz_mod(base.get(), base.get(), modulus.get());
  if (base.IsZero()) mpz_set_ui(base.get(), 1);
  mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());

  const std::size_t limbs = mpz_size(modulus.get());
  const std::size_t modulus_bits = mpz_sizeinbase(modulus.get(), 2);
  std::vector<std::uint64_t> out(limbs);
  for (const PowPath path : {PowPath::kGmp, PowPath::kIfma}) {
    if (!quillan::montgomery::PowPathAvailable(path, modulus_bits)) continue;
    quillan::montgomery::PowOnPath(path, out.data(), Limbs(base), mpz_size(base.get()),
                                   Limbs(exponent), mpz_sizeinbase(exponent.get(), 2),
                                   Limbs(modulus), limbs);
    Number got;
    mpz_import(got.get(), limbs, -1, sizeof(std::uint64_t), 0, 0, out.data());
    if (mpz_cmp(got.get(), expected.get()) != 0) std::abort();
  }
  quillan::gmp::ModPow(via_mod_pow, base, exponent, modulus);
  if (mpz_cmp(via_mod_pow.get(), expected.get()) != 0) std::abort();
  return 0;
}
