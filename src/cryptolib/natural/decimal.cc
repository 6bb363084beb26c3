#include "cryptolib/natural/decimal.h"

#include "cryptolib/natural/limbs.h"

namespace quillan::natural {

namespace {

constexpr std::size_t kChunkDigits = 19;
// 10^19, the largest power of ten in a limb; its top bit is set.
constexpr std::uint64_t kChunk = 10000000000000000000u;

}  // namespace

void LimbsFromDecimal(const std::uint8_t* values, std::size_t count,
                      std::vector<std::uint64_t>& out) {
  out.assign(count / kChunkDigits + 1, 0);
  std::size_t used = 0;
  // A short first chunk, so that the rest are whole.
  std::size_t chunk = count % kChunkDigits == 0 ? kChunkDigits : count % kChunkDigits;
  for (std::size_t at = 0; at < count; at += chunk, chunk = kChunkDigits) {
    std::uint64_t value = 0;
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < chunk; ++i) {
      value = value * 10 + values[at + i];
      scale *= 10;
    }
    const std::uint64_t carry = MultiplyAddLimb(out.data(), used, scale, value);
    if (carry != 0) out[used++] = carry;
  }
  out.resize(used);
}

std::string DecimalFromLimbs(const std::uint64_t* a, std::size_t limbs) {
  std::size_t used = SignificantLimbs(a, limbs);
  if (used == 0) return "0";
  std::vector<std::uint64_t> rest(a, a + used);
  // Each chunk but the last takes off at least 63 bits.
  const std::size_t chunks = (64 * used + 62) / 63 + 1;
  std::string out(chunks * kChunkDigits, '0');
  const NormalizedLimbDivisor divisor(kChunk);
  std::size_t end = out.size();
  while (used > 0) {
    std::uint64_t chunk = divisor.DivideInPlace(rest.data(), used);
    used = SignificantLimbs(rest.data(), used);
    for (std::size_t i = 1; i <= kChunkDigits; ++i) {
      out[end - i] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
    end -= kChunkDigits;
  }
  out.erase(0, out.find_first_not_of('0'));
  return out;
}

}  // namespace quillan::natural
