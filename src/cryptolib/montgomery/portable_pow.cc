#include "cryptolib/montgomery/portable_pow.h"

#include <vector>

#include "cryptolib/frame/secure_wipe.h"
#include "cryptolib/montgomery/exponent_window.h"
#include "cryptolib/montgomery/modular_helpers.h"

namespace quillan::montgomery {

namespace {

// Room for a limb product plus two limbs.
__extension__ typedef unsigned __int128 Wide;

// out := a * b / R mod m, R = 2^(64 n), for a, b < m; out may be a or b. scratch holds n + 1
// limbs. Each round adds a * b[i] and the multiple q * m that clears the lowest limb, and
// moves down one limb, in one pass with two carry chains; the sum stays below 2m, and one
// subtraction made or not under a mask leaves it below m.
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
  // out := t - m into out, then t back where that borrowed while t[n] is clear.
  std::uint64_t borrow = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const Wide difference = static_cast<Wide>(t[j]) - m[j] - borrow;
    out[j] = static_cast<std::uint64_t>(difference);
    borrow = static_cast<std::uint64_t>(difference >> 64) & 1;
  }
  // keep_t is all ones when t < m, that is when the subtraction borrowed past t[n].
  const std::uint64_t keep_t = 0 - (borrow & (t[n] ^ 1));
  for (std::size_t j = 0; j < n; ++j) out[j] = (out[j] & ~keep_t) | (t[j] & keep_t);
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
  // entry, the multiplication's sum and the table.
  std::vector<std::uint64_t> workspace(n * (5 + entries) + n + 1);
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
    for (unsigned s = 0; s < width; ++s) multiply(accumulator, accumulator, accumulator);
    SelectEntry(chosen, table, entries, n, WindowBits(exponent, exponent_limbs, position, width));
    multiply(accumulator, accumulator, chosen);
  }
  // Out of Montgomery form; every product is already below m.
  multiply(out, accumulator, one);
  SecureFill(workspace.data(), 0, workspace.size() * sizeof(std::uint64_t));
}

}  // namespace quillan::montgomery
