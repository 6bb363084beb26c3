#include "cryptolib/montgomery/portable_pow.h"

#include <vector>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/exponent_window.h"
#include "cryptolib/montgomery/modular_helpers.h"

namespace quillan::montgomery {

namespace {

// Room for a limb product plus two limbs.
__extension__ typedef unsigned __int128 Wide;

// out := t - m if t >= m, else t, for t = t[0, n) + top * 2^(64 n) below 2m, under masks so
// that either way runs the same instructions and memory accesses. out may be t.
void SubtractBelow(std::uint64_t* out, const std::uint64_t* t, std::uint64_t top,
                   const std::uint64_t* m, std::size_t n) {
  std::uint64_t borrow = 0;
  // First only the final borrow of t - m, then the subtraction of m or of zero.
  for (std::size_t j = 0; j < n; ++j) {
    const Wide difference = static_cast<Wide>(t[j]) - m[j] - borrow;
    borrow = static_cast<std::uint64_t>(difference >> 64) & 1;
  }
  // subtract is all ones unless the subtraction borrowed past top, that is unless t < m.
  const std::uint64_t subtract = 0 - (1 ^ (borrow & (top ^ 1)));
  borrow = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const Wide difference = static_cast<Wide>(t[j]) - (m[j] & subtract) - borrow;
    out[j] = static_cast<std::uint64_t>(difference);
    borrow = static_cast<std::uint64_t>(difference >> 64) & 1;
  }
}

// out := a * b / R mod m, R = 2^(64 n), for a, b < m; out may be a or b. t holds n + 1
// limbs. Each round adds a * b[i] and the multiple q * m that clears the lowest limb, and
// moves down one limb, in one pass with two carry chains; the sum stays below 2m, and
// SubtractBelow leaves it below m.
void MontgomeryMultiply(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b,
                        const std::uint64_t* m, std::uint64_t m_inverse, std::size_t n,
                        std::uint64_t* t) {
  for (std::size_t j = 0; j <= n; ++j) t[j] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t bi = b[i];
    Wide product = static_cast<Wide>(a[0]) * bi + t[0];
    std::uint64_t product_carry = static_cast<std::uint64_t>(product >> 64);
    const std::uint64_t q = static_cast<std::uint64_t>(product) * m_inverse;
    Wide reduced = static_cast<Wide>(m[0]) * q + static_cast<std::uint64_t>(product);
    std::uint64_t reduce_carry = static_cast<std::uint64_t>(reduced >> 64);
#pragma GCC unroll 4
    for (std::size_t j = 1; j < n; ++j) {
      product = static_cast<Wide>(a[j]) * bi + t[j] + product_carry;
      product_carry = static_cast<std::uint64_t>(product >> 64);
      reduced = static_cast<Wide>(m[j]) * q + static_cast<std::uint64_t>(product) + reduce_carry;
      reduce_carry = static_cast<std::uint64_t>(reduced >> 64);
      t[j - 1] = static_cast<std::uint64_t>(reduced);
    }
    const Wide top = static_cast<Wide>(t[n]) + product_carry + reduce_carry;
    t[n - 1] = static_cast<std::uint64_t>(top);
    t[n] = static_cast<std::uint64_t>(top >> 64);
  }
  SubtractBelow(out, t, t[n], m, n);
}

// out := a * a / R mod m, for a < m; out may be a. t holds 2n limbs. The square
// takes each cross product once and doubles their sum, about half the products of a general
// multiplication; the reduction then adds q * m row by row, each q clearing the lowest limb
// left, and the high half, below 2m, gets the masked subtraction.
void MontgomerySquare(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* m,
                      std::uint64_t m_inverse, std::size_t n, std::uint64_t* t) {
  for (std::size_t j = 0; j < 2 * n; ++j) t[j] = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::uint64_t ai = a[i];
    std::uint64_t carry = 0;
#pragma GCC unroll 4
    for (std::size_t j = i + 1; j < n; ++j) {
      const Wide sum = static_cast<Wide>(a[j]) * ai + t[i + j] + carry;
      t[i + j] = static_cast<std::uint64_t>(sum);
      carry = static_cast<std::uint64_t>(sum >> 64);
    }
    t[i + n] = carry;
  }
  // t := 2t + the squares of the limbs on the diagonal.
  std::uint64_t shifted_out = 0;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t low = t[2 * i];
    const std::uint64_t high = t[2 * i + 1];
    const Wide square = static_cast<Wide>(a[i]) * a[i];
    const Wide sum_low =
        static_cast<Wide>((low << 1) | shifted_out) + static_cast<std::uint64_t>(square) + carry;
    const Wide sum_high = static_cast<Wide>((high << 1) | (low >> 63)) +
                          static_cast<std::uint64_t>(square >> 64) +
                          static_cast<std::uint64_t>(sum_low >> 64);
    t[2 * i] = static_cast<std::uint64_t>(sum_low);
    t[2 * i + 1] = static_cast<std::uint64_t>(sum_high);
    carry = static_cast<std::uint64_t>(sum_high >> 64);
    shifted_out = high >> 63;
  }
  // The square is below 2^(128 n), so nothing is left over in carry or shifted_out.
  std::uint64_t top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t q = t[i] * m_inverse;
    std::uint64_t row_carry = 0;
#pragma GCC unroll 4
    for (std::size_t j = 0; j < n; ++j) {
      const Wide sum = static_cast<Wide>(m[j]) * q + t[i + j] + row_carry;
      t[i + j] = static_cast<std::uint64_t>(sum);
      row_carry = static_cast<std::uint64_t>(sum >> 64);
    }
    const Wide sum = static_cast<Wide>(t[i + n]) + row_carry + top;
    t[i + n] = static_cast<std::uint64_t>(sum);
    top = static_cast<std::uint64_t>(sum >> 64);
  }
  SubtractBelow(out, t + n, top, m, n);
}

// out := the table entry at index, read by a scan of every entry under masks.
void SelectEntry(std::uint64_t* out, const std::uint64_t* table, std::size_t entries,
                 std::size_t n, unsigned index) {
  for (std::size_t j = 0; j < n; ++j) out[j] = 0;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::uint64_t mask = EqualMask(e, index);
    const std::uint64_t* entry = table + e * n;
    for (std::size_t j = 0; j < n; ++j) out[j] |= entry[j] & mask;
  }
}

}  // namespace

void PowPortable(std::uint64_t* out, const std::uint64_t* base, std::size_t base_limbs,
                 const std::uint64_t* exponent, std::size_t exponent_bits,
                 const std::uint64_t* modulus, std::size_t limbs) {
  const std::size_t n = limbs;
  const unsigned width = WindowWidth(exponent_bits);
  const std::size_t entries = std::size_t{1} << width;
  // One allocation for everything: R^2 mod m, one, the base, the accumulator, the chosen
  // entry, the table and the products' sums.
  std::vector<std::uint64_t> workspace(n * (5 + entries) + 2 * n + 1);
  std::uint64_t* r_squared = workspace.data();
  std::uint64_t* one = r_squared + n;
  std::uint64_t* padded_base = one + n;
  std::uint64_t* accumulator = padded_base + n;
  std::uint64_t* chosen = accumulator + n;
  std::uint64_t* table = chosen + n;
  std::uint64_t* sum = table + entries * n;

  const std::uint64_t m_inverse = NegatedInverse(modulus[0]);
  PowerOfTwoMod(2 * 64 * n, modulus, n, r_squared);
  one[0] = 1;
  for (std::size_t j = 0; j < base_limbs; ++j) padded_base[j] = base[j];
  auto multiply = [&](std::uint64_t* product, const std::uint64_t* a, const std::uint64_t* b) {
    MontgomeryMultiply(product, a, b, modulus, m_inverse, n, sum);
  };

  // Entry e holds base^e * R mod m.
  multiply(table, r_squared, one);
  multiply(table + n, padded_base, r_squared);
  for (std::size_t e = 2; e < entries; ++e) {
    multiply(table + e * n, table + (e - 1) * n, table + n);
  }

  const std::size_t exponent_limbs = (exponent_bits + 63) / 64;
  std::size_t position = (exponent_bits - 1) / width * width;
  SelectEntry(accumulator, table, entries, n,
              WindowBits(exponent, exponent_limbs, position,
                         static_cast<unsigned>(exponent_bits - position)));
  while (position > 0) {
    position -= width;
    for (unsigned s = 0; s < width; ++s) {
      MontgomerySquare(accumulator, accumulator, modulus, m_inverse, n, sum);
    }
    SelectEntry(chosen, table, entries, n, WindowBits(exponent, exponent_limbs, position, width));
    multiply(accumulator, accumulator, chosen);
  }
  // Out of Montgomery form; every product is already below m.
  multiply(out, accumulator, one);
  SecureFill(workspace.data(), 0, workspace.size() * sizeof(std::uint64_t));
}

}  // namespace quillan::montgomery
