// Every constant-time exponentiation path that runs on this processor, held to GMP's mpz_powm
// on numbers the input picks: two bytes choose the modulus length (up to 4352 bits, past the
// IFMA path's largest size), one byte the exponent length (up to 2048 bits), then come the
// modulus, the exponent and the base. For the paths the modulus is made odd, the exponent
// nonzero and the base reduced and nonzero, as they require. The input's modulus as it is
// (even ones too) is then held to GMP through the long division and, for exponents up to 512
// bits, the ordinary exponentiation and ModPow, which take any nonzero modulus.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cryptolib/montgomery/pow_paths.h"
#include "cryptolib/natural/division.h"
#include "cryptolib/natural/ordinary_pow.h"
#include "cryptolib/natural_number.h"

namespace {

using quillan::montgomery::PowPath;

class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  ~Mpz() { mpz_clear(value_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }
  const std::uint64_t* limbs() const {
    return reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(value_));
  }
  std::size_t size() const { return mpz_size(value_); }
  std::size_t bits() const { return mpz_sgn(value_) == 0 ? 0 : mpz_sizeinbase(value_, 2); }

 private:
  mpz_t value_;
};

// Takes up to count bytes from the front of the input as a big-endian number.
void TakeNumber(const std::uint8_t*& data, std::size_t& size, std::size_t count, Mpz& out) {
  if (count > size) count = size;
  mpz_import(out.get(), count, 1, 1, 0, 0, data);
  data += count;
  size -= count;
}

// Aborts unless limbs[0, count) is expected.
void ExpectEqual(const std::uint64_t* limbs, std::size_t count, const Mpz& expected) {
  Mpz got;
  mpz_import(got.get(), count, -1, sizeof(std::uint64_t), 0, 0, limbs);
  if (mpz_cmp(got.get(), expected.get()) != 0) std::abort();
}

// Any nonzero modulus, as the input gives it: remainder, ordinary exponentiation, ModPow.
void CheckAnyModulus(const Mpz& base, const Mpz& exponent, const Mpz& modulus) {
  const std::size_t limbs = modulus.size();
  std::vector<std::uint64_t> out(limbs);
  Mpz expected;
  quillan::natural::Divider(modulus.limbs(), limbs).Remainder(base.limbs(), base.size(), out.data());
  mpz_mod(expected.get(), base.get(), modulus.get());
  ExpectEqual(out.data(), limbs, expected);

  // The ordinary exponentiation takes a division per bit; long exponents only slow the run.
  if (exponent.bits() > 512) return;
  mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());
  quillan::natural::OrdinaryPow(out.data(), base.limbs(), base.size(), exponent.limbs(),
                                exponent.bits(), modulus.limbs(), limbs);
  ExpectEqual(out.data(), limbs, expected);
  if (mpz_sgn(exponent.get()) == 0) return;  // ModPow gives 1 there whatever the modulus
  quillan::numbers::Number b, e, m, result;
  b.Assign(base.limbs(), base.size());
  e.Assign(exponent.limbs(), exponent.size());
  m.Assign(modulus.limbs(), limbs);
  quillan::numbers::ModPow(result, b, e, m);
  ExpectEqual(result.limbs().data(), result.limbs().size(), expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t modulus_bytes = 1 + (std::size_t{data[0]} << 8 | data[1]) % 544;
  const std::size_t exponent_bytes = 1 + std::size_t{data[2]};
  data += 3;
  size -= 3;
  Mpz modulus, exponent, base, expected;
  TakeNumber(data, size, modulus_bytes, modulus);
  TakeNumber(data, size, exponent_bytes, exponent);
  TakeNumber(data, size, size, base);
  if (mpz_sgn(modulus.get()) != 0) CheckAnyModulus(base, exponent, modulus);

  mpz_setbit(modulus.get(), 0);
  if (mpz_cmp_ui(modulus.get(), 1) == 0) return 0;  // no base below it but zero
  if (mpz_sgn(exponent.get()) == 0) mpz_set_ui(exponent.get(), 1);
  mpz_mod(base.get(), base.get(), modulus.get());
  if (mpz_sgn(base.get()) == 0) mpz_set_ui(base.get(), 1);
  mpz_powm(expected.get(), base.get(), exponent.get(), modulus.get());

  const std::size_t limbs = modulus.size();
  std::vector<std::uint64_t> out(limbs);
  for (const PowPath path : quillan::montgomery::kPowPaths) {
    if (!quillan::montgomery::PowPathAvailable(path, modulus.bits())) continue;
    quillan::montgomery::PowOnPath(path, out.data(), base.limbs(), base.size(), exponent.limbs(),
                                   exponent.bits(), modulus.limbs(), limbs);
    ExpectEqual(out.data(), limbs, expected);
  }
  return 0;
}
