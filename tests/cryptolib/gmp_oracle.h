// GMP as the oracle of the natural-number tests: an owning mpz_t, a deterministic source of
// random numbers, and conversions between GMP's numbers and ours.
#ifndef QUILLAN_TESTS_CRYPTOLIB_GMP_ORACLE_H_
#define QUILLAN_TESTS_CRYPTOLIB_GMP_ORACLE_H_

#include <gmp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cryptolib/natural_number.h"

namespace quillan::testing {

class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  explicit Mpz(unsigned long value) { mpz_init_set_ui(value_, value); }
  ~Mpz() { mpz_clear(value_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;

  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }
  // The limbs, least significant first, none for zero.
  const std::uint64_t* limbs() const {
    return reinterpret_cast<const std::uint64_t*>(mpz_limbs_read(value_));
  }
  std::size_t size() const { return mpz_size(value_); }
  std::size_t bits() const { return mpz_sgn(value_) == 0 ? 0 : mpz_sizeinbase(value_, 2); }
  std::string Hex() const {
    std::string out(mpz_sizeinbase(value_, 16) + 2, '\0');
    mpz_get_str(out.data(), -16, value_);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
  }

 private:
  mpz_t value_;
};

inline void ToMpz(const numbers::Number& in, Mpz& out) {
  mpz_import(out.get(), in.limbs().size(), -1, sizeof(std::uint64_t), 0, 0, in.limbs().data());
}
inline void ToMpz(const std::uint64_t* limbs, std::size_t count, Mpz& out) {
  mpz_import(out.get(), count, -1, sizeof(std::uint64_t), 0, 0, limbs);
}
inline void FromMpz(const Mpz& in, numbers::Number& out) { out.Assign(in.limbs(), in.size()); }
// in's limbs, padded with zeros to count limbs.
inline std::vector<std::uint64_t> PaddedLimbs(const Mpz& in, std::size_t count) {
  std::vector<std::uint64_t> out(count, 0);
  for (std::size_t i = 0; i < in.size() && i < count; ++i) out[i] = in.limbs()[i];
  return out;
}

// A deterministic source of random numbers of given sizes.
class RandomNumbers {
 public:
  explicit RandomNumbers(unsigned long seed = 12) {
    gmp_randinit_default(state_);
    gmp_randseed_ui(state_, seed);
  }
  ~RandomNumbers() { gmp_randclear(state_); }
  RandomNumbers(const RandomNumbers&) = delete;
  RandomNumbers& operator=(const RandomNumbers&) = delete;

  // An odd number of exactly bits bits.
  void OddModulus(Mpz& out, std::size_t bits) {
    WithBits(out, bits);
    mpz_setbit(out.get(), 0);
  }
  // 0 < out < below.
  void Below(Mpz& out, const Mpz& below) {
    do {
      mpz_urandomm(out.get(), state_, below.get());
    } while (mpz_sgn(out.get()) == 0);
  }
  // A number of exactly bits bits.
  void WithBits(Mpz& out, std::size_t bits) {
    mpz_urandomb(out.get(), state_, bits);
    mpz_setbit(out.get(), bits - 1);
  }
  // A number of up to bits bits with long runs of ones and zeros, which find carry faults
  // that uniform bits miss.
  void Runs(Mpz& out, std::size_t bits) { mpz_rrandomb(out.get(), state_, bits); }
  unsigned long Below(unsigned long bound) { return gmp_urandomm_ui(state_, bound); }

 private:
  gmp_randstate_t state_;
};

}  // namespace quillan::testing

#endif  // QUILLAN_TESTS_CRYPTOLIB_GMP_ORACLE_H_
