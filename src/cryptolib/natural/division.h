// Remainders modulo a fixed natural number by long division (Knuth's algorithm D, with the
// divisor shifted until its top bit is set). For public numbers: the time depends on the
// values' lengths and, through its rare correction steps, on the values themselves.
#ifndef QUILLAN_CRYPTOLIB_NATURAL_DIVISION_H_
#define QUILLAN_CRYPTOLIB_NATURAL_DIVISION_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillan::natural {

class Divider {
 public:
  // divisor has limbs >= 1 limbs with a nonzero top limb.
  Divider(const std::uint64_t* divisor, std::size_t limbs);
  // The shifted copies of the divisor and of the last dividend are wiped.
  ~Divider();
  Divider(const Divider&) = delete;
  Divider& operator=(const Divider&) = delete;

  std::size_t limbs() const { return divisor_.size(); }

  // out[0, limbs()) := value mod divisor, for value of value_limbs limbs (any count). out may
  // overlap value. The working space grows to the longest value seen and is kept.
  void Remainder(const std::uint64_t* value, std::size_t value_limbs, std::uint64_t* out);

 private:
  std::vector<std::uint64_t> divisor_;
  unsigned shift_ = 0;
  std::vector<std::uint64_t> work_;
};

}  // namespace quillan::natural

#endif  // QUILLAN_CRYPTOLIB_NATURAL_DIVISION_H_
