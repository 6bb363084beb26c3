// Compile-time unrolling for round functions: Unroll<N>(f) calls f(i) for i = 0..N-1, each i
// a std::integral_constant, so that table look-ups by i and the renaming of working
// variables between steps are resolved by the compiler and the state stays in registers.
// Mark the function that unrolls [[gnu::flatten]]: past a few dozen steps GCC's inliner
// otherwise leaves some of them as calls.
#ifndef QUILLAN_CRYPTOLIB_FRAME_UNROLL_H_
#define QUILLAN_CRYPTOLIB_FRAME_UNROLL_H_

#include <cstddef>
#include <type_traits>
#include <utility>

namespace quillan {

template <std::size_t kCount, typename Function>
inline void Unroll(Function&& f) {
  [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    (f(std::integral_constant<std::size_t, kIndex>{}), ...);
  }(std::make_index_sequence<kCount>{});
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_UNROLL_H_
