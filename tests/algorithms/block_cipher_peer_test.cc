// Every block cipher that another library has, against that library (Crypto++ or Botan), one
// row each: our class, the peer and how a key of ours maps to the peer's key rules, which key
// sizes are swept, and which further comparisons the row takes (the frame's 8-bit CFB and CBC
// against the peer's own mode objects, long runs through the multi-block calls, chosen keys,
// the stored vectors). The ciphers without a peer (MARS's original key expansion, TEA's
// variant, ICE) have none here; their known answers pin them down. Linux only.
#include <cryptopp/aes.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/gost.h>
#include <cryptopp/idea.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc2.h>
#include <cryptopp/rc5.h>
#include <cryptopp/rc6.h>
#include <cryptopp/serpent.h>
#include <cryptopp/twofish.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/blowfish.h"
#include "algorithms/cast128.h"
#include "algorithms/cast256.h"
#include "algorithms/des.h"
#include "algorithms/gost.h"
#include "algorithms/idea.h"
#include "algorithms/misty1.h"
#include "algorithms/rc2.h"
#include "algorithms/rc5.h"
#include "algorithms/rc6.h"
#include "algorithms/rijndael.h"
#include "algorithms/serpent.h"
#include "algorithms/twofish.h"
#include "support/block_cipher_checks.h"
#include "support/block_cipher_peer_checks.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::BlockCipherFactory;
using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;
using testing::MakeCryptoppPeer;
using testing::PeerCipher;
using testing::PeerFactory;
using testing::RandomBytes;

// A run of blocks through the multi-block calls on a random key of key_bits.
struct LongRun {
  std::uint32_t key_bits;
  std::uint32_t seed;
};

// A chosen key (hex) at each of key_bits, with each of blocks (hex).
struct ChosenKey {
  std::string key;
  std::vector<std::uint32_t> key_bits;
  std::vector<std::string> blocks;
};

struct BlockCipherPeerCase {
  // The test's name within the suites (letters and digits).
  std::string name;
  BlockCipherFactory make;
  PeerFactory peer;

  // Random keys of every size of the sweep, block by block both ways.
  std::uint32_t sweep_seed = 1;
  testing::KeySweep sweep = {};

  // The frame's 8-bit CFB and CBC from E_K(0) against the peer's mode objects, on random keys
  // of each size (0: random whole-byte lengths up to mode_max_key_bytes); none: no such row.
  std::vector<std::uint32_t> mode_key_bits = {};
  std::uint32_t mode_seed = 2;
  int mode_trials = 12;
  std::size_t mode_max_key_bytes = 0;

  std::vector<LongRun> long_runs = {};
  std::vector<ChosenKey> chosen_keys = {};

  // Stored known answers that the peer computes as well: a section of tests/vectors.
  std::string vector_file = {};
  std::string vector_section = {};
};

void PrintTo(const BlockCipherPeerCase& c, std::ostream* os) { *os << c.name; }

template <typename Class>
std::unique_ptr<BlockCipher> Make() {
  return std::make_unique<Class>();
}

// --- The peers and their key rules -------------------------------------------------------------

// Crypto++ takes keys of 4 to 56 bytes. Blowfish cycles the key bytes, so a shorter key acts
// exactly as the same key repeated up to four bytes or more.
std::unique_ptr<PeerCipher> PeerBlowfish(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  while (k.size() < 4) k.insert(k.end(), key.begin(), key.end());
  return MakeCryptoppPeer<CryptoPP::Blowfish>(k);
}

// Crypto++ takes 5 to 16 bytes and applies the same 12/16-round rule to the length it is
// given. Keys of 11 bytes or more go over padded to 16 (same 16 rounds), shorter ones padded
// to at least 5 (same 12 rounds).
std::unique_ptr<PeerCipher> PeerCast128(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  k.resize(key.size() > 10 ? 16 : std::max<std::size_t>(key.size(), 5), 0);
  return MakeCryptoppPeer<CryptoPP::CAST128>(k);
}

// Every key is its key_bits / 8 bytes followed by zeros up to 32 bytes. Crypto++ takes keys of
// 16, 20, ..., 32 bytes and pads them to 32 the same way, so a shorter key or one that is not
// a whole number of words is handed to it padded with zeros to the next length it takes.
std::unique_ptr<PeerCipher> PeerCast256(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  k.resize(std::max<std::size_t>(16, (k.size() + 3) / 4 * 4), 0);
  return MakeCryptoppPeer<CryptoPP::CAST256>(k);
}

std::unique_ptr<PeerCipher> PeerDes(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  k.resize(8, 0);
  return MakeCryptoppPeer<CryptoPP::DES>(k);
}

// Above 128 bits the third key comes from bytes 16..23 of the padded key (so a 132-bit key
// has an all-zero K3); up to 128 bits it is K1, which is Crypto++'s two-key EDE.
std::unique_ptr<PeerCipher> PeerTripleDes(const Bytes& key, std::uint32_t key_bits) {
  Bytes k = key;
  if (key_bits > 128) {
    k.resize(24, 0);
    return MakeCryptoppPeer<CryptoPP::DES_EDE3>(k);
  }
  k.resize(16, 0);
  return MakeCryptoppPeer<CryptoPP::DES_EDE2>(k);
}

// Both peers of GOST use the same S-box set (Crypto++'s fixed one, Botan's
// "R3411_94_TestParam") and little-endian key and block words, so they take the bytes as they
// are; a short key is given to them zero-padded to 32 bytes, as the class pads it.
Bytes GostKey(const Bytes& key) {
  Bytes padded(32, 0);
  std::copy(key.begin(), key.end(), padded.begin());
  return padded;
}

std::unique_ptr<PeerCipher> PeerGost(const Bytes& key, std::uint32_t) {
  return MakeCryptoppPeer<CryptoPP::GOST>(GostKey(key));
}

std::unique_ptr<PeerCipher> BotanGost(const Bytes& key, std::uint32_t) {
  return testing::BotanPeer("GOST-28147-89(R3411_94_TestParam)", GostKey(key));
}

// Crypto++ takes exactly 16 bytes; shorter keys are zero-padded, as the class does.
std::unique_ptr<PeerCipher> PeerIdea(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  k.resize(16, 0);
  return MakeCryptoppPeer<CryptoPP::IDEA>(k);
}

// Botan's MISTY1 takes only 16-byte keys: a shorter key is given to it zero-padded, as the
// class pads it.
std::unique_ptr<PeerCipher> BotanMisty1(const Bytes& key, std::uint32_t) {
  Bytes k = key;
  k.resize(16, 0);
  return testing::BotanPeer("MISTY1", k);
}

// Crypto++'s RC2 with the same effective key length and the key at its own length.
std::unique_ptr<PeerCipher> PeerRc2(const Bytes& key, std::uint32_t) {
  return MakeCryptoppPeer<CryptoPP::RC2>(key, 1024);
}

// Crypto++'s RC5 keys with the bytes given, unpadded, as the class does; it takes keys of at
// most 255 bytes.
std::unique_ptr<PeerCipher> PeerRc5(const Bytes& key, std::uint32_t) {
  return MakeCryptoppPeer<CryptoPP::RC5>(key, Rc5::kRounds);
}

// Crypto++'s RC6 in one direction, keyed through its unchecked key set-up.
template <typename Direction>
std::unique_ptr<CryptoPP::BlockCipher> UncheckedRc6(const Bytes& key) {
  auto peer = std::make_unique<Direction>();
  peer->UncheckedSetKey(key.data(), static_cast<unsigned>(key.size()),
                        CryptoPP::g_nullNameValuePairs);
  return peer;
}

// Crypto++'s checked interface takes RC6 keys of 16, 24 and 32 bytes only; its key set-up
// itself, called directly, handles any length as RC6 does. A key size that is not a whole
// number of bytes reads only the whole bytes, and a 4-bit key is the empty key.
std::unique_ptr<PeerCipher> PeerRc6(const Bytes& key, std::uint32_t) {
  return testing::CryptoppPeer(UncheckedRc6<CryptoPP::RC6::Encryption>(key),
                               UncheckedRc6<CryptoPP::RC6::Decryption>(key));
}

std::unique_ptr<PeerCipher> CheckedRc6(const Bytes& key, std::uint32_t) {
  return MakeCryptoppPeer<CryptoPP::RC6>(key);
}

// Crypto++'s AES takes the Rijndael key of key_bits as its key_bits / 8 bytes, zero-padded to
// 16, 24 or 32 bytes; a key size that is not a whole number of bytes reads only the whole
// bytes.
std::unique_ptr<PeerCipher> PeerAes(const Bytes& key, std::uint32_t key_bits) {
  const std::size_t n = key_bits / 8;
  Bytes padded(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(n));
  padded.resize(n <= 16 ? 16 : n <= 24 ? 24 : 32, 0);
  return MakeCryptoppPeer<CryptoPP::AES>(padded);
}

// Crypto++'s Serpent takes 128-, 192- and 256-bit keys, byte for byte, and pads the shorter
// two itself with the same 1 bit. Any other size becomes the full 256-bit key with the padding
// bit set where the class sets it: right after the last key bit, which for a key ending in
// half a byte is bit 4 of the next byte. Blocks go over unchanged.
std::unique_ptr<PeerCipher> PeerSerpent(const Bytes& key, std::uint32_t bits) {
  if (bits == 128 || bits == 192 || bits == 256) {
    return MakeCryptoppPeer<CryptoPP::Serpent>(Bytes(key.begin(), key.begin() + bits / 8));
  }
  Bytes k(32, 0);
  std::copy(key.begin(), key.begin() + bits / 8, k.begin());
  k[bits / 8] = bits % 8 == 0 ? 0x01 : 0x10;
  return MakeCryptoppPeer<CryptoPP::Serpent>(k);
}

// Crypto++'s Twofish takes the first bits / 8 bytes, zero-padded to 16, 24 or 32 bytes as the
// class rounds the size up (a 132-bit key counts as a 192-bit one although it has only sixteen
// whole bytes). Blocks go over unchanged.
std::unique_ptr<PeerCipher> PeerTwofish(const Bytes& key, std::uint32_t bits) {
  Bytes k(key.begin(), key.begin() + bits / 8);
  k.resize(bits <= 128 ? 16 : bits <= 192 ? 24 : 32, 0);
  return MakeCryptoppPeer<CryptoPP::Twofish>(k);
}

// A Rijndael object that runs the table-driven rounds, or the AES instructions.
BlockCipherFactory RijndaelOn(bool instructions) {
  return [instructions]() -> std::unique_ptr<BlockCipher> {
    auto cipher = std::make_unique<Rijndael>();
    EXPECT_EQ(cipher->UseHardware(instructions), instructions);
    return cipher;
  };
}

// --- The rows ----------------------------------------------------------------------------------

std::vector<BlockCipherPeerCase> Rows() {
  std::vector<BlockCipherPeerCase> rows = {
      {.name = "Blowfish",
       .make = Make<Blowfish>,
       .peer = PeerBlowfish,
       .mode_key_bits = {40, 160, 448}},
      // The round count follows the byte count of the key as given: 10 bytes run 12 rounds
      // as the peer's 10-byte key does, 11 bytes run 16 as its key zero-padded to 16.
      {.name = "Cast128",
       .make = Make<Cast128>,
       .peer = PeerCast128,
       .mode_key_bits = {40, 128},
       .chosen_keys = {{"01234567123456782345", {80}, {"0123456789abcdef"}},
                       {"0123456712345678234567", {88}, {"0123456789abcdef"}}}},
      {.name = "Cast256",
       .make = Make<Cast256>,
       .peer = PeerCast256,
       .sweep_seed = 15,
       .sweep = {.first_bits = 4, .keys_per_size = 6, .blocks = 8}},
      {.name = "Des",
       .make = Make<Des>,
       .peer = PeerDes,
       .mode_key_bits = {64},
       .long_runs = {{64, 61}}},
      // Two-key (K3 = K1) and three-key triple DES in the long runs.
      {.name = "TripleDes",
       .make = Make<TripleDes>,
       .peer = PeerTripleDes,
       .mode_key_bits = {64, 128, 192},
       .long_runs = {{128, 67}, {192, 71}}},
      {.name = "Gost",
       .make = Make<Gost>,
       .peer = PeerGost,
       .sweep_seed = 28147,
       .sweep = {.key_bytes = 32, .keys_per_size = 4, .blocks = 1},
       .mode_key_bits = {0},
       .mode_seed = 13,
       .mode_trials = 16},
      {.name = "GostBotan",
       .make = Make<Gost>,
       .peer = BotanGost,
       .sweep_seed = 28147,
       .sweep = {.key_bytes = 32, .keys_per_size = 4, .blocks = 1}},
      // Random keys cover the multiplication's special operand 0 (= 65536) only by luck, so
      // keys and blocks built from 0x0000 and 0x0001 words follow.
      {.name = "Idea",
       .make = Make<Idea>,
       .peer = PeerIdea,
       .mode_key_bits = {64, 128},
       .chosen_keys = {{"00000000000000000000000000000000", {128},
                        {"0000000000000000", "0000000100000001"}},
                       {"00010000000100000001000000010000", {128},
                        {"0000000000000000", "0000000100000001"}},
                       {"0000ffff0000ffff0000ffff0000ffff", {128},
                        {"0000000000000000", "0000000100000001"}}}},
      // The frame's 8-bit CFB and CBC over MISTY1 against Botan's CFB(8) and CBC.
      {.name = "Misty1",
       .make = Make<Misty1>,
       .peer = BotanMisty1,
       .sweep_seed = 2994,
       .sweep = {.key_bytes = 16, .keys_per_size = 8, .blocks = 1},
       .mode_key_bits = {0},
       .mode_seed = 13,
       .mode_trials = 16},
      // The sweep runs up to the 128-byte key, where the expansion loop is empty and only
      // byte 0 goes through PITABLE.
      {.name = "Rc2", .make = Make<Rc2>, .peer = PeerRc2, .mode_key_bits = {8, 128, 1024}},
      // Sizes that are not a multiple of 8 bits give the peer the whole bytes only; the peer
      // stops at 255 bytes (rc5_test.cc checks that the 256th byte counts).
      {.name = "Rc5",
       .make = Make<Rc5>,
       .peer = PeerRc5,
       .sweep_seed = 1995,
       .sweep = {.last_bits = 255 * 8 + 4, .blocks = 1},
       .mode_key_bits = {0},
       .mode_seed = 13,
       .mode_trials = 16,
       .mode_max_key_bytes = 255},
      {.name = "Rc6",
       .make = Make<Rc6>,
       .peer = PeerRc6,
       .sweep_seed = 4,
       .sweep = {.first_bits = 4, .keys_per_size = 2, .blocks = 4}},
      // The key lengths that Crypto++'s checked interface takes agree through it too.
      {.name = "Rc6CheckedInterface",
       .make = Make<Rc6>,
       .peer = CheckedRc6,
       .sweep_seed = 40,
       .sweep = {.sizes = {128, 192, 256}, .blocks = 8}},
      {.name = "Serpent",
       .make = Make<Serpent>,
       .peer = PeerSerpent,
       .sweep_seed = 4,
       .sweep = {.first_bits = 4, .key_bytes = 32, .keys_per_size = 3, .blocks = 4},
       .vector_file = "serpent.vec",
       .vector_section = "Serpent"},
      {.name = "Twofish",
       .make = Make<Twofish>,
       .peer = PeerTwofish,
       .sweep_seed = 6,
       .sweep = {.first_bits = 4, .key_bytes = 32, .keys_per_size = 3, .blocks = 4},
       .long_runs = {{128, 71}, {192, 72}, {256, 73}}},
  };
  // Rijndael on the table-driven rounds and, where the processor has them, on the AES
  // instructions. A key is rounded up to 16, 24 or 32 bytes with zeros, and the zeros are
  // part of the key: a 17- or 20-byte key is the 24-byte AES key that ends in zeros.
  for (const bool instructions : {false, true}) {
    if (instructions && !Rijndael::HardwareAvailable()) continue;
    rows.push_back(
        {.name = instructions ? "RijndaelAesInstructions" : "RijndaelTables",
         .make = RijndaelOn(instructions),
         .peer = PeerAes,
         .sweep_seed = 9,
         .sweep = {.first_bits = 4, .keys_per_size = 6, .blocks = 8},
         .mode_key_bits = {128, 192, 256},
         .chosen_keys = {{"8d2e60365f17c7df1040d7501b4a7b5a59e3e1d4b1f1cd5ad1a9c2e5e4f0a1b3",
                          {4, 8, 64, 128, 132, 136, 160, 188, 192, 196, 200, 224, 252, 256},
                          {"00112233445566778899aabbccddeeff"}}}});
  }
  return rows;
}

std::vector<BlockCipherPeerCase> RowsWhere(
    const std::function<bool(const BlockCipherPeerCase&)>& wanted) {
  std::vector<BlockCipherPeerCase> rows;
  for (const BlockCipherPeerCase& row : Rows()) {
    if (wanted(row)) rows.push_back(row);
  }
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<BlockCipherPeerCase>& info) {
  return info.param.name;
}

// --- The checks --------------------------------------------------------------------------------

class BlockCipherPeer : public ::testing::TestWithParam<BlockCipherPeerCase> {};

TEST_P(BlockCipherPeer, EveryKeySize) {
  const BlockCipherPeerCase& c = GetParam();
  auto cipher = c.make();
  testing::ExpectEveryKeySizeMatchesPeer(*cipher, c.peer, c.sweep_seed, c.sweep);
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherPeer, ::testing::ValuesIn(Rows()), RowName);

class BlockCipherPeerModes : public ::testing::TestWithParam<BlockCipherPeerCase> {};

TEST_P(BlockCipherPeerModes, Cfb8AndCbc) {
  const BlockCipherPeerCase& c = GetParam();
  auto cipher = c.make();
  for (const std::uint32_t bits : c.mode_key_bits) {
    SCOPED_TRACE("key bits " + std::to_string(bits));
    testing::ExpectModesMatchPeer(*cipher, c.peer, bits, c.mode_seed, c.mode_trials,
                                  c.mode_max_key_bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherPeerModes, ::testing::ValuesIn(RowsWhere([](const auto& c) {
                           return !c.mode_key_bits.empty();
                         })),
                         RowName);

// Long runs of blocks go through the widest path this processor has; they must equal the
// peer block by block, in both directions.
class BlockCipherPeerLongRuns : public ::testing::TestWithParam<BlockCipherPeerCase> {};

TEST_P(BlockCipherPeerLongRuns, MultiBlockCalls) {
  const BlockCipherPeerCase& c = GetParam();
  auto cipher = c.make();
  for (const LongRun& run : c.long_runs) {
    testing::ExpectLongBlockRunsMatchPeer(*cipher, c.peer, run.key_bits, run.seed);
  }
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherPeerLongRuns,
                         ::testing::ValuesIn(RowsWhere([](const auto& c) {
                           return !c.long_runs.empty();
                         })),
                         RowName);

class BlockCipherPeerChosenKeys : public ::testing::TestWithParam<BlockCipherPeerCase> {};

TEST_P(BlockCipherPeerChosenKeys, Blocks) {
  const BlockCipherPeerCase& c = GetParam();
  auto cipher = c.make();
  for (const ChosenKey& chosen : c.chosen_keys) {
    const Bytes key = HexToBytes(chosen.key);
    for (const std::uint32_t bits : chosen.key_bits) {
      for (const std::string& block : chosen.blocks) {
        testing::ExpectChosenKeyMatchesPeer(*cipher, c.peer, key, bits, HexToBytes(block));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherPeerChosenKeys,
                         ::testing::ValuesIn(RowsWhere([](const auto& c) {
                           return !c.chosen_keys.empty();
                         })),
                         RowName);

// The stored vectors as the peer computes them.
class BlockCipherPeerVectors : public ::testing::TestWithParam<BlockCipherPeerCase> {};

TEST_P(BlockCipherPeerVectors, StoredKnownAnswers) {
  const BlockCipherPeerCase& c = GetParam();
  for (const auto& record : testing::LoadVectors(c.vector_file, c.vector_section)) {
    const Bytes key = HexToBytes(record.at("Key"));
    const Bytes plain = HexToBytes(record.at("In"));
    const auto bits = record.count("KeyBits")
                          ? static_cast<std::uint32_t>(std::stoul(record.at("KeyBits")))
                          : static_cast<std::uint32_t>(key.size() * 8);
    SCOPED_TRACE("Key=" + record.at("Key") + " In=" + record.at("In"));
    Bytes out(plain.size());
    c.peer(Bytes(key.begin(), key.begin() + bits / 8), bits)->EncryptBlock(plain.data(),
                                                                           out.data());
    EXPECT_EQ(BytesToHex(out), BytesToHex(HexToBytes(record.at("Out"))));
  }
}

INSTANTIATE_TEST_SUITE_P(, BlockCipherPeerVectors,
                         ::testing::ValuesIn(RowsWhere([](const auto& c) {
                           return !c.vector_file.empty();
                         })),
                         RowName);

// --- Rijndael's chaining modes against Crypto++'s AES modes ------------------------------------

constexpr std::size_t kAesBlock = 16;

constexpr ChainMode kAllModes[] = {ChainMode::kCBC, ChainMode::kCFB8bit, ChainMode::kCFBblock,
                                   ChainMode::kOFB, ChainMode::kCTR};

std::string ModeName(ChainMode mode) {
  switch (mode) {
    case ChainMode::kCBC: return "CBC";
    case ChainMode::kCFB8bit: return "CFB8";
    case ChainMode::kCFBblock: return "CFB-block";
    case ChainMode::kOFB: return "OFB";
    case ChainMode::kCTR: return "CTR";
  }
  return "mode " + std::to_string(static_cast<int>(mode));
}

Bytes AesBlock(const Bytes& key, const Bytes& block) {
  CryptoPP::AES::Encryption aes(key.data(), key.size());
  Bytes out(kAesBlock);
  aes.ProcessBlock(block.data(), out.data());
  return out;
}

Bytes RunMode(Rijndael& cipher, ChainMode mode, bool encrypt, const Bytes& in) {
  cipher.SetCipherMode(mode);
  Bytes out(in.size());
  if (encrypt) {
    cipher.Encrypt(in.data(), out.data(), in.size());
  } else {
    cipher.Decrypt(in.data(), out.data(), in.size());
  }
  return out;
}

// Crypto++'s AES mode objects for one key and IV.
void PeerEncrypt(ChainMode mode, const Bytes& key, const Bytes& iv, const Bytes& in, Bytes& out,
                 bool encrypt) {
  out.assign(in.size(), 0);
  if (in.empty()) return;
  auto run = [&](auto&& transformation) {
    transformation.ProcessData(out.data(), in.data(), in.size());
  };
  switch (mode) {
    case ChainMode::kCBC:
      if (encrypt) {
        run(CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), iv.data()));
      } else {
        run(CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption(key.data(), key.size(), iv.data()));
      }
      break;
    case ChainMode::kCFB8bit:
      if (encrypt) {
        run(CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), iv.data(), 1));
      } else {
        run(CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption(key.data(), key.size(), iv.data(), 1));
      }
      break;
    case ChainMode::kCFBblock:
      if (encrypt) {
        run(CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), iv.data()));
      } else {
        run(CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption(key.data(), key.size(), iv.data()));
      }
      break;
    case ChainMode::kOFB:
      run(CryptoPP::OFB_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), iv.data()));
      break;
    case ChainMode::kCTR:
      run(CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), iv.data()));
      break;
  }
}

TEST(RijndaelModesPeer, EcbAgreesWithCryptopp) {
  std::mt19937 rng(2001);
  for (std::size_t key_bytes : {16u, 24u, 32u}) {
    for (int trial = 0; trial < 8; ++trial) {
      const Bytes key = RandomBytes(rng, key_bytes);
      const Bytes plain = RandomBytes(rng, kAesBlock * (rng() % 33));
      Bytes expected(plain.size()), back(plain.size());
      if (!plain.empty()) {
        CryptoPP::ECB_Mode<CryptoPP::AES>::Encryption(key.data(), key.size())
            .ProcessData(expected.data(), plain.data(), plain.size());
      }
      Rijndael cipher;
      cipher.Init(key.data(), static_cast<std::uint32_t>(key_bytes * 8));
      Bytes out(plain.size());
      for (std::size_t i = 0; i < plain.size(); i += kAesBlock) {
        cipher.EncryptECB(plain.data() + i, out.data() + i);
        cipher.DecryptECB(out.data() + i, back.data() + i);
      }
      EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
      EXPECT_EQ(BytesToHex(back), BytesToHex(plain));
    }
  }
}

// Whole blocks in every mode, from the derived IV E_K(0) and from a chosen one. CFB8, CFB-block,
// OFB and CTR finish a partial block as Crypto++ does, so their lengths are arbitrary.
TEST(RijndaelModesPeer, ModesAgreeWithCryptopp) {
  std::mt19937 rng(2002);
  for (ChainMode mode : kAllModes) {
    for (std::size_t key_bytes : {16u, 24u, 32u}) {
      for (int trial = 0; trial < 8; ++trial) {
        const Bytes key = RandomBytes(rng, key_bytes);
        std::size_t length = kAesBlock * (rng() % 40);
        if (mode != ChainMode::kCBC && trial % 2 == 1) length += 1 + rng() % (kAesBlock - 1);
        const Bytes plain = RandomBytes(rng, length);
        const bool chosen_iv = trial >= 4;
        SCOPED_TRACE(ModeName(mode) + ", key bytes " + std::to_string(key_bytes) + ", " +
                     std::to_string(length) + " bytes" + (chosen_iv ? ", chosen IV" : ""));
        Rijndael cipher;
        Bytes iv;
        if (chosen_iv) {
          iv = RandomBytes(rng, kAesBlock);
          cipher.Init(key.data(), static_cast<std::uint32_t>(key_bytes * 8), iv.data());
        } else {
          iv = AesBlock(key, Bytes(kAesBlock, 0));
          cipher.Init(key.data(), static_cast<std::uint32_t>(key_bytes * 8));
        }
        Bytes expected, expected_back;
        PeerEncrypt(mode, key, iv, plain, expected, true);
        const Bytes out = RunMode(cipher, mode, true, plain);
        EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
        cipher.Reset();
        PeerEncrypt(mode, key, iv, expected, expected_back, false);
        EXPECT_EQ(BytesToHex(RunMode(cipher, mode, false, expected)), BytesToHex(expected_back));
        EXPECT_EQ(BytesToHex(expected_back), BytesToHex(plain));
      }
    }
  }
}

}  // namespace
}  // namespace quillan
