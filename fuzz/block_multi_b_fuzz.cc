// Differential target for the many-block paths of Blowfish, IDEA, the TEA variant, RC2, RC5,
// GOST, MISTY1 and the ICE family: every path the processor runs must give, block for block,
// what the one-block transform gives, and decrypt back to the input, in place and out of
// place. Input: one byte choosing the cipher, one giving the key length in bytes (taken modulo
// the cipher's largest key, plus one), the key, then the blocks (a final partial block is
// dropped).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "algorithms/blowfish.h"
#include "algorithms/blowfish_paths.h"
#include "algorithms/gost.h"
#include "algorithms/gost_paths.h"
#include "algorithms/ice.h"
#include "algorithms/ice_paths.h"
#include "algorithms/idea.h"
#include "algorithms/idea_paths.h"
#include "algorithms/misty1.h"
#include "algorithms/misty1_paths.h"
#include "algorithms/rc2.h"
#include "algorithms/rc2_paths.h"
#include "algorithms/rc5.h"
#include "algorithms/rc5_paths.h"
#include "algorithms/tea.h"
#include "algorithms/tea_paths.h"

namespace {

template <typename Cipher, typename Paths, typename Available, typename Run>
void Check(const Paths& paths, Available available, Run run, const std::uint8_t* data,
           std::size_t size) {
  Cipher cipher;
  const std::size_t max_key_bytes = cipher.MaxKeySize() / 8;
  const std::size_t key_bytes = size > 0 ? data[0] % max_key_bytes + 1 : 1;
  if (size < 1 + key_bytes) return;
  cipher.Init(data + 1, static_cast<std::uint32_t>(8 * key_bytes));
  data += 1 + key_bytes;
  size -= 1 + key_bytes;
  const std::size_t count = size / 8;
  std::vector<std::uint8_t> expected(8 * count);
  for (std::size_t i = 0; i < count; ++i) cipher.EncryptECB(data + 8 * i, expected.data() + 8 * i);
  std::vector<std::uint8_t> out(8 * count + 1);
  for (const auto path : paths) {
    if (!available(path)) continue;
    run(cipher, path, true, data, out.data() + 1, count);
    if (!std::equal(expected.begin(), expected.end(), out.begin() + 1)) std::abort();
    run(cipher, path, false, out.data() + 1, out.data() + 1, count);
    if (!std::equal(data, data + 8 * count, out.begin() + 1)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillan;
  if (size < 1) return 0;
  const std::uint8_t choice = data[0] % 10;
  ++data;
  --size;
  switch (choice) {
    case 0:
      Check<Blowfish>(blowfish_paths::kPaths, blowfish_paths::Available, blowfish_paths::RunBlocks,
                      data, size);
      break;
    case 1:
      Check<Idea>(idea_paths::kPaths, idea_paths::Available, idea_paths::RunBlocks, data, size);
      break;
    case 2:
      Check<Tea>(tea_paths::kPaths, tea_paths::Available, tea_paths::RunBlocks, data, size);
      break;
    case 3:
      Check<Rc2>(rc2_paths::kPaths, rc2_paths::Available, rc2_paths::RunBlocks, data, size);
      break;
    case 4:
      Check<Rc5>(rc5_paths::kPaths, rc5_paths::Available, rc5_paths::RunBlocks, data, size);
      break;
    case 5:
      Check<Gost>(gost_paths::kPaths, gost_paths::Available, gost_paths::RunBlocks, data, size);
      break;
    case 6:
      Check<Misty1>(misty1_paths::kPaths, misty1_paths::Available, misty1_paths::RunBlocks, data,
                    size);
      break;
    case 7:
      Check<ThinIce>(ice_paths::kPaths, ice_paths::Available, ice_paths::RunBlocks, data, size);
      break;
    case 8:
      Check<Ice>(ice_paths::kPaths, ice_paths::Available, ice_paths::RunBlocks, data, size);
      break;
    case 9:
      Check<Ice2>(ice_paths::kPaths, ice_paths::Available, ice_paths::RunBlocks, data, size);
      break;
  }
  return 0;
}
