/*
 * Maps algorithm numbers and digest types to factory functions through one constant table whose
 * row for number k sits at index k - 1, a layout checked at compile time. MakeCipher and
 * MakeDigest find a row and call its cipher or digest factory, giving null for a number outside
 * the table or a row of the other kind. RegisteredClasses hands the same table out for the
 * self-test.
 */
#include "cryptolib/algorithm_registry.h"

#include <cstddef>
#include <iterator>

#include "algorithms/blowfish.h"
#include "algorithms/cast128.h"
#include "algorithms/cast256.h"
#include "algorithms/des.h"
#include "algorithms/gost.h"
#include "algorithms/haval.h"
#include "algorithms/ice.h"
#include "algorithms/idea.h"
#include "algorithms/mars.h"
#include "algorithms/md4.h"
#include "algorithms/md5.h"
#include "algorithms/misty1.h"
#include "algorithms/rc2.h"
#include "algorithms/rc4.h"
#include "algorithms/rc5.h"
#include "algorithms/rc6.h"
#include "algorithms/rijndael.h"
#include "algorithms/ripemd128.h"
#include "algorithms/ripemd160.h"
#include "algorithms/serpent.h"
#include "algorithms/sha1.h"
#include "algorithms/sha256.h"
#include "algorithms/sha512.h"
#include "algorithms/tea.h"
#include "algorithms/tiger.h"
#include "algorithms/twofish.h"

namespace quillan {

namespace {

// One instantiation per class gives a plain function pointer that a constexpr table can hold,
// returning the object through its Cipher base.
template <typename CipherClass>
std::unique_ptr<Cipher> MakeCipherOf() {
  return std::make_unique<CipherClass>();
}

// Numbers 1..20 are ciphers and 21..30 digests, each row setting one factory; a new row must take
// the next number at the end, or the static_assert below fails.
constexpr RegisteredClass kClasses[] = {
    {1, "Blowfish", MakeCipherOf<Blowfish>, nullptr},
    {2, "Cast128", MakeCipherOf<Cast128>, nullptr},
    {3, "Cast256", MakeCipherOf<Cast256>, nullptr},
    {4, "DES", MakeCipherOf<Des>, nullptr},
    {5, "_3DES", MakeCipherOf<TripleDes>, nullptr},
    {6, "Ice", MakeCipherOf<Ice>, nullptr},
    {7, "ThinIce", MakeCipherOf<ThinIce>, nullptr},
    {8, "Ice2", MakeCipherOf<Ice2>, nullptr},
    {9, "IDEA", MakeCipherOf<Idea>, nullptr},
    {10, "MARS", MakeCipherOf<Mars>, nullptr},
    {11, "Misty1", MakeCipherOf<Misty1>, nullptr},
    {12, "RC2", MakeCipherOf<Rc2>, nullptr},
    {13, "RC4", MakeCipherOf<Rc4>, nullptr},
    {14, "RC5", MakeCipherOf<Rc5>, nullptr},
    {15, "RC6", MakeCipherOf<Rc6>, nullptr},
    {16, "Rijndael_AES", MakeCipherOf<Rijndael>, nullptr},
    {17, "Serpent", MakeCipherOf<Serpent>, nullptr},
    {18, "TEA", MakeCipherOf<Tea>, nullptr},
    {19, "Twofish", MakeCipherOf<Twofish>, nullptr},
    {20, "gost", MakeCipherOf<Gost>, nullptr},
    {21, "Haval", nullptr, MakeHash<Haval>},
    {22, "MD4", nullptr, MakeHash<Md4>},
    {23, "MD5", nullptr, MakeHash<Md5>},
    {24, "RipeMD128", nullptr, MakeHash<Ripemd128>},
    {25, "RipeMD160", nullptr, MakeHash<Ripemd160>},
    {26, "SHA1", nullptr, MakeHash<Sha1>},
    {27, "SHA256", nullptr, MakeHash<Sha256>},
    {28, "SHA384", nullptr, MakeHash<Sha384>},
    {29, "SHA512", nullptr, MakeHash<Sha512>},
    {30, "Tiger", nullptr, MakeHash<Tiger>},
};

// If two rows were swapped, say 5 and 6, kClasses[4].number would be 6, not 5, and the build
// stops.
constexpr bool RowsInNumberOrder() {
  for (std::size_t i = 0; i < std::size(kClasses); ++i) {
    if (kClasses[i].number != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(RowsInNumberOrder());

// Rows sit at index number - 1, so a lookup is one bounds check.
const RegisteredClass* Find(int number) {
  // 0, negatives and 31 (CRC-32, which has no row) all give null.
  if (number < 1 || number > static_cast<int>(std::size(kClasses))) return nullptr;
  return &kClasses[number - 1];
}

}  // namespace

std::unique_ptr<Cipher> MakeCipher(int number) {
  const RegisteredClass* c = Find(number);
  // A row of the other kind yields null too: MakeCipher(23) finds the MD5 row, whose cipher is
  // null.
  return c != nullptr && c->cipher != nullptr ? c->cipher() : nullptr;
}

std::unique_ptr<Hash> MakeDigest(int type) {
  const RegisteredClass* c = Find(type);
  return c != nullptr && c->digest != nullptr ? c->digest() : nullptr;
}

// A view of the static table, valid for the whole run of the program.
std::span<const RegisteredClass> RegisteredClasses() { return kClasses; }

}  // namespace quillan
