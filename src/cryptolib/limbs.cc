/*
 * Natural-number arithmetic on little-endian 64-bit limb vectors: comparison, multiply-add and
 * division by one word, schoolbook multiplication, a long-division remainder, and modular
 * exponentiation. ModPow picks its path by the modulus's parity. Odd moduli go through the
 * Montgomery class, with R^2 mod n from Mod and a 4-bit window table. Even moduli use
 * square-and-multiply with Mod after every product. Operands are expected normalised, because
 * Compare decides by length before looking at limbs.
 */
#include "cryptolib/limbs.h"

#include <array>
#include <bit>
#include <cstddef>

#include "cryptolib/frame/secure_wipe.h"

namespace quillan::limbs {

namespace {

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 s128;

// -n0^-1 mod 2^64 for odd n0, by Newton iteration (each step doubles the correct bits; n0
// itself is right to 3 bits).
std::uint64_t NegInverse(std::uint64_t n0) {
  std::uint64_t inv = n0;
  // Five steps take the 3 correct bits of n0 to 6, 12, 24, 48 and 96, which covers all 64.
  for (int i = 0; i < 5; ++i) inv *= 2 - n0 * inv;
  // Two's-complement negation: ~x + 1 == -x mod 2^64.
  return ~inv + 1;
}

// Montgomery multiplication state for an odd modulus of `size` limbs: out = a * b / R mod n
// with R = 2^(64 * size). Operands and results are `size` limbs, fully reduced. The scratch
// buffer is allocated once, so the exponentiation loop does not allocate.
class Montgomery {
 public:
  explicit Montgomery(const Limbs& n)
      : n_(n), size_(n.size()), n_prime_(NegInverse(n[0])), t_(n.size() + 2) {}

  std::size_t size() const { return size_; }

  // Word-by-word Montgomery: each outer round adds a * b[i] into t, then adds a multiple of n that
  // zeroes t[0] and shifts t down one limb. After size rounds the product has been divided by R.
  // Inputs must be below n for the result to stay below 2n.
  void Multiply(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out) {
    std::uint64_t* t = t_.data();
    for (std::size_t i = 0; i < size_ + 2; ++i) t[i] = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      std::uint64_t carry = 0;
      const std::uint64_t bi = b[i];
      for (std::size_t j = 0; j < size_; ++j) {
        const u128 s = static_cast<u128>(a[j]) * bi + t[j] + carry;
        t[j] = static_cast<std::uint64_t>(s);
        carry = static_cast<std::uint64_t>(s >> 64);
      }
      u128 s = static_cast<u128>(t[size_]) + carry;
      t[size_] = static_cast<std::uint64_t>(s);
      t[size_ + 1] = static_cast<std::uint64_t>(s >> 64);

      // m is chosen so that t[0] + m * n[0] == 0 mod 2^64, so the lowest limb drops out exactly.
      const std::uint64_t m = t[0] * n_prime_;
      s = static_cast<u128>(m) * n_[0] + t[0];
      carry = static_cast<std::uint64_t>(s >> 64);
      for (std::size_t j = 1; j < size_; ++j) {
        s = static_cast<u128>(m) * n_[j] + t[j] + carry;
        t[j - 1] = static_cast<std::uint64_t>(s);
        carry = static_cast<std::uint64_t>(s >> 64);
      }
      s = static_cast<u128>(t[size_]) + carry;
      t[size_ - 1] = static_cast<std::uint64_t>(s);
      t[size_] = t[size_ + 1] + static_cast<std::uint64_t>(s >> 64);
    }
    // t < 2n: one conditional subtraction.
    bool subtract = t[size_] != 0;
    // With no overflow limb, t and n are compared from the top limb down. Equal values also
    // subtract, so t == n yields zero.
    if (!subtract) {
      subtract = true;
      for (std::size_t i = size_; i-- > 0;) {
        if (t[i] != n_[i]) {
          subtract = t[i] > n_[i];
          break;
        }
      }
    }
    if (subtract) {
      std::uint64_t borrow = 0;
      for (std::size_t i = 0; i < size_; ++i) {
        const u128 d = static_cast<u128>(t[i]) - n_[i] - borrow;
        out[i] = static_cast<std::uint64_t>(d);
        // On underflow the high 64 bits of d wrap to all ones; their low bit is the borrow.
        borrow = static_cast<std::uint64_t>(d >> 64) & 1;
      }
    } else {
      for (std::size_t i = 0; i < size_; ++i) out[i] = t[i];
    }
  }

 private:
  // Only a reference is held, so the modulus vector must outlive this object.
  const Limbs& n_;
  const std::size_t size_;
  const std::uint64_t n_prime_;
  Limbs t_;
};

// Copies the low limbs and zero-fills up to size. Longer input is truncated, which is why ModPow
// reduces the base first.
Limbs Padded(const Limbs& a, std::size_t size) {
  Limbs out(size, 0);
  for (std::size_t i = 0; i < a.size() && i < size; ++i) out[i] = a[i];
  return out;
}

// For normalised input: limbs below the top count 64 bits each, plus the significant bits of the
// top limb. For example, {x, 5} gives 64 + 3 = 67.
std::size_t BitLength(const Limbs& a) {
  if (a.empty()) return 0;
  return 64 * (a.size() - 1) + (64 - static_cast<std::size_t>(std::countl_zero(a.back())));
}

bool Bit(const Limbs& a, std::size_t i) { return (a[i / 64] >> (i % 64)) & 1; }

Limbs ModPowOdd(const Limbs& base, const Limbs& exponent, const Limbs& modulus) {
  Montgomery mont(modulus);
  const std::size_t size = mont.size();
  // A single 1 in limb 2 * size is 2^(128 * size) = R^2. Reducing it gives the factor that moves a
  // value into Montgomery form.
  Limbs r2_source(2 * size + 1, 0);
  r2_source.back() = 1;
  const Limbs r2 = Padded(Mod(r2_source, modulus), size);

  // table[i] = base^i in Montgomery form.
  constexpr int kWindow = 4;
  std::array<Limbs, 1 << kWindow> table;
  Limbs one(size, 0);
  one[0] = 1;
  table[0] = Limbs(size);
  // 1 * R^2 / R = R mod n, which is one in Montgomery form and the accumulator's start.
  mont.Multiply(one.data(), r2.data(), table[0].data());
  table[1] = Limbs(size);
  const Limbs b = Padded(base, size);
  mont.Multiply(b.data(), r2.data(), table[1].data());
  for (std::size_t i = 2; i < table.size(); ++i) {
    table[i] = Limbs(size);
    mont.Multiply(table[i - 1].data(), table[1].data(), table[i].data());
  }

  Limbs acc = table[0];
  Limbs tmp(size);
  const std::size_t bits = BitLength(exponent);
  // The bit length is rounded up to a whole window. For example, 10 bits give top = 12, so the
  // windows start at bits 8, 4 and 0. A zero exponent skips the loop and yields 1.
  std::size_t top = (bits + kWindow - 1) / kWindow * kWindow;
  while (top > 0) {
    top -= kWindow;
    for (int k = 0; k < kWindow; ++k) {
      mont.Multiply(acc.data(), acc.data(), tmp.data());
      acc.swap(tmp);
    }
    unsigned digit = 0;
    for (int k = kWindow - 1; k >= 0; --k) {
      const std::size_t i = top + static_cast<std::size_t>(k);
      // Positions at or above bits read as 0, so Bit never indexes past the exponent's limbs.
      digit = (digit << 1) | (i < bits && Bit(exponent, i) ? 1u : 0u);
    }
    // A zero digit would multiply by table[0], which is one, so that multiplication is skipped.
    if (digit != 0) {
      mont.Multiply(acc.data(), table[digit].data(), tmp.data());
      acc.swap(tmp);
    }
  }
  // Multiplying by a plain 1 divides by R, leaving the ordinary residue. Normalize then strips the
  // padding limbs.
  mont.Multiply(acc.data(), one.data(), tmp.data());
  Normalize(tmp);
  return tmp;
}

Limbs ModPowPlain(const Limbs& base, const Limbs& exponent, const Limbs& modulus) {
  Limbs result = {1};
  const Limbs b = Mod(base, modulus);
  // Left-to-right square-and-multiply, reducing after every product to keep operands below the
  // modulus size.
  for (std::size_t i = BitLength(exponent); i-- > 0;) {
    result = Mod(Multiply(result, result), modulus);
    if (Bit(exponent, i)) result = Mod(Multiply(result, b), modulus);
  }
  return Mod(result, modulus);
}

}  // namespace

void Normalize(Limbs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int Compare(const Limbs& a, const Limbs& b) {
  // Lengths decide first, which is valid only for normalised operands.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void MulAddSmall(Limbs& a, std::uint64_t m, std::uint64_t add) {
  // The addend enters as the initial carry. For example, {5} with m = 10 and add = 3 gives {53},
  // and an empty a becomes {add}.
  std::uint64_t carry = add;
  for (std::uint64_t& limb : a) {
    const u128 s = static_cast<u128>(limb) * m + carry;
    limb = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
  if (carry != 0) a.push_back(carry);
  Normalize(a);
}

std::uint64_t DivSmall(Limbs& a, std::uint64_t d) {
  std::uint64_t rem = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    // rem < d, so the quotient of this 128-bit value by d fits in 64 bits.
    const u128 cur = (static_cast<u128>(rem) << 64) | a[i];
    a[i] = static_cast<std::uint64_t>(cur / d);
    rem = static_cast<std::uint64_t>(cur % d);
  }
  Normalize(a);
  return rem;
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs out(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const u128 s = static_cast<u128>(a[i]) * b[j] + out[i + j] + carry;
      out[i + j] = static_cast<std::uint64_t>(s);
      carry = static_cast<std::uint64_t>(s >> 64);
    }
    // This slot is still zero, because row i - 1 wrote only up to i - 1 + b.size(), so a plain
    // store suffices.
    out[i + b.size()] = carry;
  }
  Normalize(out);
  return out;
}

// Knuth's algorithm D (TAOCP 4.3.1) with 64-bit digits, keeping only the remainder.
Limbs Mod(const Limbs& a, const Limbs& n) {
  // The value is returned as given, without normalising.
  if (Compare(a, n) < 0) return a;
  if (n.size() == 1) {
    Limbs q = a;
    const std::uint64_t r = DivSmall(q, n[0]);
    return r == 0 ? Limbs{} : Limbs{r};
  }
  const std::size_t m = n.size();
  // Both operands are shifted so that v's top bit is set. This bounds the estimate qhat to at most
  // two above the true quotient digit. u gets one extra limb for the bits shifted out.
  const int s = std::countl_zero(n.back());
  Limbs v(m), u(a.size() + 1);
  for (std::size_t i = m; i-- > 0;) {
    v[i] = s == 0 ? n[i] : (n[i] << s) | (i > 0 ? n[i - 1] >> (64 - s) : 0);
  }
  u[a.size()] = s == 0 ? 0 : a.back() >> (64 - s);
  for (std::size_t i = a.size(); i-- > 0;) {
    u[i] = s == 0 ? a[i] : (a[i] << s) | (i > 0 ? a[i - 1] >> (64 - s) : 0);
  }
  const u128 base = static_cast<u128>(1) << 64;
  // Quotient digits are produced from the top, one per position; there are a.size() + 1 - m of
  // them.
  for (std::size_t j = u.size() - m; j-- > 0;) {
    const u128 num = (static_cast<u128>(u[j + m]) << 64) | u[j + m - 1];
    u128 qhat = num / v[m - 1];
    u128 rhat = num % v[m - 1];
    while (qhat >= base ||
           qhat * v[m - 2] > ((rhat << 64) | u[j + m - 2])) {
      --qhat;
      rhat += v[m - 1];
      // Once rhat reaches 2^64 the second test cannot hold, and rhat << 64 would overflow.
      if (rhat >= base) break;
    }
    // Multiply-and-subtract qhat * v from u[j .. j+m]. k carries the product's high half plus the
    // borrow, which is why it is signed.
    s128 k = 0;
    for (std::size_t i = 0; i < m; ++i) {
      const u128 p = qhat * v[i];
      const s128 t = static_cast<s128>(u[i + j]) - k -
                     static_cast<s128>(static_cast<std::uint64_t>(p));
      u[i + j] = static_cast<std::uint64_t>(t);
      k = static_cast<s128>(p >> 64) - (t >> 64);
    }
    const s128 t = static_cast<s128>(u[j + m]) - k;
    u[j + m] = static_cast<std::uint64_t>(t);
    // A negative result means qhat was one too large. v is added back, and the final carry wraps
    // u[j + m] to zero.
    if (t < 0) {
      std::uint64_t carry = 0;
      for (std::size_t i = 0; i < m; ++i) {
        const u128 sum = static_cast<u128>(u[i + j]) + v[i] + carry;
        u[i + j] = static_cast<std::uint64_t>(sum);
        carry = static_cast<std::uint64_t>(sum >> 64);
      }
      u[j + m] += carry;
    }
  }
  Limbs r(m);
  for (std::size_t i = 0; i < m; ++i) {
    // Undo the normalising shift. u[i + 1] supplies the high bits, and it exists because u has at
    // least m + 1 limbs here.
    r[i] = s == 0 ? u[i] : (u[i] >> s) | (u[i + 1] << (64 - s));
  }
  Normalize(r);
  return r;
}

Limbs ModPow(const Limbs& base, const Limbs& exponent, const Limbs& modulus) {
  // modulus[0] must exist, so the modulus is non-empty. The base is reduced first so it fits in
  // size limbs.
  if ((modulus[0] & 1) != 0) return ModPowOdd(Mod(base, modulus), exponent, modulus);
  return ModPowPlain(base, exponent, modulus);
}

void Wipe(Limbs& a) {
  // The limbs are zeroed before clear, which would otherwise leave the old values in the buffer.
  SecureFill(a.data(), 0, a.size() * sizeof(std::uint64_t));
  a.clear();
}

}  // namespace quillan::limbs
