#include "cryptolib/natural/division.h"

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/natural/limbs.h"

namespace quillan::natural {

namespace {

// out[0, limbs] := in[0, limbs) << shift, for shift < 64.
void ShiftLeft(const std::uint64_t* in, std::size_t limbs, unsigned shift, std::uint64_t* out) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs; ++i) {
    const std::uint64_t limb = in[i];
    out[i] = (limb << shift) | carry;
    carry = shift == 0 ? 0 : limb >> (64 - shift);
  }
  out[limbs] = carry;
}

void Wipe(std::vector<std::uint64_t>& limbs) {
  SecureFill(limbs.data(), 0, limbs.size() * sizeof(std::uint64_t));
}

}  // namespace

Divider::Divider(const std::uint64_t* divisor, std::size_t limbs) : divisor_(limbs) {
  shift_ = static_cast<unsigned>(__builtin_clzll(divisor[limbs - 1]));
  std::vector<std::uint64_t> shifted(limbs + 1);
  ShiftLeft(divisor, limbs, shift_, shifted.data());
  for (std::size_t i = 0; i < limbs; ++i) divisor_[i] = shifted[i];
  Wipe(shifted);
}

Divider::~Divider() {
  Wipe(divisor_);
  Wipe(work_);
}

void Divider::Remainder(const std::uint64_t* value, std::size_t value_limbs, std::uint64_t* out) {
  const std::size_t n = divisor_.size();
  value_limbs = SignificantLimbs(value, value_limbs);
  if (value_limbs < n) {
    // Shorter than the divisor, so already below it.
    for (std::size_t i = 0; i < n; ++i) out[i] = i < value_limbs ? value[i] : 0;
    return;
  }
  if (work_.size() < value_limbs + 1) {
    Wipe(work_);
    work_.assign(value_limbs + 1, 0);
  }
  std::uint64_t* u = work_.data();
  ShiftLeft(value, value_limbs, shift_, u);
  const std::uint64_t* v = divisor_.data();
  const NormalizedLimbDivisor top(v[n - 1]);

  if (n == 1) {
    // The top limb of u is below 2^shift, so below the divisor.
    std::uint64_t rest = 0;
    for (std::size_t i = value_limbs + 1; i-- > 0;) top.Divide(rest, u[i], &rest);
    out[0] = rest >> shift_;
    return;
  }

  // u[j, j + n] -= q * v for each quotient limb q from the top; u[j + n] <= v[n - 1] holds
  // throughout, so each estimate from the top two limbs is at most two too large, and the
  // test against the next limb leaves at most one, undone by adding v back.
  for (std::size_t j = value_limbs + 1 - n; j-- > 0;) {
    const std::uint64_t u_high = u[j + n];
    const std::uint64_t u_low = u[j + n - 1];
    std::uint64_t q;
    std::uint64_t r;
    bool r_overflows = false;
    if (u_high >= v[n - 1]) {
      q = ~std::uint64_t{0};
      const Wide wide_r = static_cast<Wide>(u_low) + v[n - 1];
      r = static_cast<std::uint64_t>(wide_r);
      r_overflows = (wide_r >> 64) != 0;
    } else {
      q = top.Divide(u_high, u_low, &r);
    }
    while (!r_overflows &&
           static_cast<Wide>(q) * v[n - 2] > ((static_cast<Wide>(r) << 64) | u[j + n - 2])) {
      --q;
      const Wide wide_r = static_cast<Wide>(r) + v[n - 1];
      r = static_cast<std::uint64_t>(wide_r);
      r_overflows = (wide_r >> 64) != 0;
    }
    std::uint64_t carry = 0;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Wide product = static_cast<Wide>(q) * v[i] + carry;
      carry = static_cast<std::uint64_t>(product >> 64);
      const Wide difference = static_cast<Wide>(u[i + j]) - static_cast<std::uint64_t>(product) - borrow;
      u[i + j] = static_cast<std::uint64_t>(difference);
      borrow = static_cast<std::uint64_t>(difference >> 64) & 1;
    }
    const Wide difference = static_cast<Wide>(u[j + n]) - carry - borrow;
    u[j + n] = static_cast<std::uint64_t>(difference);
    if ((difference >> 64) != 0) {
      std::uint64_t add_carry = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const Wide sum = static_cast<Wide>(u[i + j]) + v[i] + add_carry;
        u[i + j] = static_cast<std::uint64_t>(sum);
        add_carry = static_cast<std::uint64_t>(sum >> 64);
      }
      u[j + n] += add_carry;
    }
  }
  // The remainder is u[0, n), shifted back.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t above = shift_ == 0 ? 0 : u[i + 1] << (64 - shift_);
    out[i] = (u[i] >> shift_) | above;
  }
}

}  // namespace quillan::natural
