#include "algorithms/algorithm_table.h"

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

template <typename CipherClass>
std::unique_ptr<Cipher> NewCipher() {
  return std::make_unique<CipherClass>();
}

template <typename DigestClass>
std::unique_ptr<Hash> NewDigest() {
  return std::make_unique<DigestClass>();
}

// Columns: the number; the English name of the library constant; quillan-cli's name and alias;
// the largest key and the block in bits; the class; the spaces between name and value in the
// library's list text (one or two, as the list has always had them).
constexpr CipherDescriptor kCiphers[] = {
    {1,  "Blowfish",     "blowfish", "",    448,  64,  NewCipher<Blowfish>,  1},
    {2,  "Cast128",      "cast128",  "",    128,  64,  NewCipher<Cast128>,   1},
    {3,  "Cast256",      "cast256",  "",    256,  128, NewCipher<Cast256>,   1},
    {4,  "DES",          "des",      "",    64,   64,  NewCipher<Des>,       2},
    {5,  "_3DES",        "3des",     "",    192,  64,  NewCipher<TripleDes>, 2},
    {6,  "Ice",          "ice",      "",    64,   64,  NewCipher<Ice>,       2},
    {7,  "ThinIce",      "thinice",  "",    64,   64,  NewCipher<ThinIce>,   2},
    {8,  "Ice2",         "ice2",     "",    128,  64,  NewCipher<Ice2>,      2},
    {9,  "IDEA",         "idea",     "",    128,  64,  NewCipher<Idea>,      1},
    {10, "MARS",         "mars",     "",    1248, 128, NewCipher<Mars>,      2},
    {11, "Misty1",       "misty1",   "",    128,  64,  NewCipher<Misty1>,    2},
    {12, "RC2",          "rc2",      "",    1024, 64,  NewCipher<Rc2>,       2},
    {13, "RC4",          "rc4",      "",    2048, 0,   NewCipher<Rc4>,       2},
    {14, "RC5",          "rc5",      "",    2048, 64,  NewCipher<Rc5>,       2},
    {15, "RC6",          "rc6",      "",    2048, 128, NewCipher<Rc6>,       2},
    {16, "Rijndael_AES", "rijndael", "aes", 256,  128, NewCipher<Rijndael>,  1},
    {17, "Serpent",      "serpent",  "",    256,  128, NewCipher<Serpent>,   2},
    {18, "TEA",          "tea",      "",    128,  64,  NewCipher<Tea>,       2},
    {19, "Twofish",      "twofish",  "",    256,  128, NewCipher<Twofish>,   2},
    {20, "gost",         "gost",     "",    256,  64,  NewCipher<Gost>,      2},
};

// Columns: the type; the constant's English name; quillan-cli's name; the digest in bits; the
// class (none for CRC-32); the spaces in the list text.
constexpr DigestDescriptor kDigests[] = {
    {21, "Haval",     "haval",     256, NewDigest<Haval>,     1},
    {22, "MD4",       "md4",       128, NewDigest<Md4>,       1},
    {23, "MD5",       "md5",       128, NewDigest<Md5>,       2},
    {24, "RipeMD128", "ripemd128", 128, NewDigest<Ripemd128>, 1},
    {25, "RipeMD160", "ripemd160", 160, NewDigest<Ripemd160>, 1},
    {26, "SHA1",      "sha1",      160, NewDigest<Sha1>,      2},
    {27, "SHA256",    "sha256",    256, NewDigest<Sha256>,    1},
    {28, "SHA384",    "sha384",    384, NewDigest<Sha384>,    1},
    {29, "SHA512",    "sha512",    512, NewDigest<Sha512>,    2},
    {30, "Tiger",     "tiger",     192, NewDigest<Tiger>,     1},
    {31, "CRC32",     "crc32",     32,  nullptr,              1},
};

// Every number 1..N belongs to exactly one row, and each table runs in number order.
constexpr bool NumbersRunWithoutGaps() {
  const int total = static_cast<int>(std::size(kCiphers) + std::size(kDigests));
  for (int n = 1; n <= total; ++n) {
    int rows = 0;
    for (const auto& c : kCiphers) rows += c.number == n ? 1 : 0;
    for (const auto& d : kDigests) rows += d.type == n ? 1 : 0;
    if (rows != 1) return false;
  }
  for (std::size_t i = 1; i < std::size(kCiphers); ++i) {
    if (kCiphers[i].number <= kCiphers[i - 1].number) return false;
  }
  for (std::size_t i = 1; i < std::size(kDigests); ++i) {
    if (kDigests[i].type <= kDigests[i - 1].type) return false;
  }
  return true;
}
static_assert(NumbersRunWithoutGaps());

// quillan-cli finds a row by any of its names, compared in lower case, so each name is lower
// case and none stands for two rows.
constexpr bool CliNamesAreLowerCaseAndUnique() {
  std::string_view names[2 * std::size(kCiphers) + std::size(kDigests)] = {};
  std::size_t count = 0;
  for (const auto& c : kCiphers) {
    names[count++] = c.cli_name;
    if (!c.cli_alias.empty()) names[count++] = c.cli_alias;
  }
  for (const auto& d : kDigests) names[count++] = d.cli_name;
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i].empty()) return false;
    for (const char ch : names[i]) {
      if (ch >= 'A' && ch <= 'Z') return false;
    }
    for (std::size_t k = i + 1; k < count; ++k) {
      if (names[i] == names[k]) return false;
    }
  }
  return true;
}
static_assert(CliNamesAreLowerCaseAndUnique());

}  // namespace

std::span<const CipherDescriptor> CipherTable() { return kCiphers; }

std::span<const DigestDescriptor> DigestTable() { return kDigests; }

const CipherDescriptor* FindCipher(int number) {
  for (const CipherDescriptor& c : kCiphers) {
    if (c.number == number) return &c;
  }
  return nullptr;
}

const DigestDescriptor* FindDigest(int type) {
  for (const DigestDescriptor& d : kDigests) {
    if (d.type == type) return &d;
  }
  return nullptr;
}

std::unique_ptr<Cipher> MakeCipher(int number) {
  const CipherDescriptor* c = FindCipher(number);
  return c != nullptr ? c->make() : nullptr;
}

std::unique_ptr<Hash> MakeDigest(int type) {
  const DigestDescriptor* d = FindDigest(type);
  return d != nullptr && d->make != nullptr ? d->make() : nullptr;
}

}  // namespace quillan
