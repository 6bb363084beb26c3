// The cipher engine frame run on Rijndael: IV derivation, the five chaining modes with their
// partial final blocks, the text and stream wrappers, the failure messages, and keying from a
// password. (Every mode against the peer library's AES modes is in block_cipher_peer_test.cc.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "algorithms/rijndael.h"
#include "cryptolib/frame/base64.h"
#include "support/random_bytes.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;
using testing::RandomBytes;

// The AES block in bytes; chaining values are read at this size as well.
constexpr std::size_t kBlock = 16;

// The five chaining modes, for the tests that cover every one.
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
  // Names a value outside the five by its number, as for the 5 that EncryptAndDecryptFollowTheMode
  // sets.
  return "mode " + std::to_string(static_cast<int>(mode));
}

// One 128-bit key for the tests where the key itself does not matter.
const Bytes kKey = HexToBytes("2b7e151628aed2a6abf7158809cf4f3c");

// AES of one block under key by the table-driven rounds: the oracle for the expectations built
// from ECB. The tables are held to the known answers (rijndael_test.cc) and to the peer
// library (block_cipher_peer_test.cc); the objects under test run the fastest path the
// processor has.
Bytes AesBlock(const Bytes& key, const Bytes& block) {
  Rijndael aes;
  aes.UseHardware(false);
  // 16, 24 or 32 key bytes give 128, 192 or 256 bits; the password test also passes its padded
  // 24-byte digest here.
  aes.Init(key.data(), static_cast<std::uint32_t>(key.size() * 8));
  Bytes out(kBlock);
  aes.EncryptECB(block.data(), out.data());
  return out;
}

Bytes Xor(const Bytes& a, const Bytes& b) {
  // The result is as long as the shorter input, so a 16-byte keystream block XORed with a 13-byte
  // tail gives 13 bytes.
  Bytes out(std::min(a.size(), b.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] ^ b[i];
  return out;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t n) {
  // Copies n bytes starting at from; callers keep from + n within b.
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
               b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

Bytes ChainValue(const BlockCipher& cipher) {
  // Reads the current chaining value through the public getter, so every check of where a mode
  // leaves its state goes through here.
  Bytes cv(kBlock);
  cipher.GetChainValue(cv.data());
  return cv;
}

Bytes RunMode(Rijndael& cipher, ChainMode mode, bool encrypt, const Bytes& in) {
  // The mode is set on the object and stays set; Encrypt and Decrypt then dispatch on it, so the
  // results cover the dispatch as well as the mode.
  cipher.SetCipherMode(mode);
  Bytes out(in.size());
  if (encrypt) {
    cipher.Encrypt(in.data(), out.data(), in.size());
  } else {
    cipher.Decrypt(in.data(), out.data(), in.size());
  }
  return out;
}

// --- The initialisation vector -------------------------------------------------------------

TEST(RijndaelFrame, KeyingWithoutAnIvStartsFromTheEncryptedZeroBlock) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  // Without an IV, the chaining value starts as E_K of sixteen zero bytes.
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(AesBlock(kKey, Bytes(kBlock, 0))));
  const Bytes iv = HexToBytes("000102030405060708090a0b0c0d0e0f");
  cipher.Init(kKey.data(), 128, iv.data());
  // With an IV, it is that IV unchanged.
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(iv));
}

TEST(RijndaelFrame, ResetAndSetInitVectorMoveTheChainValue) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  const Bytes iv = ChainValue(cipher);
  Bytes data(40, 0x11);
  cipher.EncryptCBC(data.data(), data.data(), data.size());
  EXPECT_NE(BytesToHex(ChainValue(cipher)), BytesToHex(iv));  // CV, not IV, is copied out
  // Reset returns the chaining value to the IV of the last Init, here E_K(0).
  cipher.Reset();
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(iv));
  const Bytes other = HexToBytes("f0e0d0c0b0a090807060504030201000");
  // SetInitVector changes both the current chaining value and the IV that Reset returns to: after
  // OFB moves the state, Reset brings back other, not the IV from Init.
  cipher.SetInitVector(other.data());
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(other));
  cipher.EncryptOFB(data.data(), data.data(), data.size());
  cipher.Reset();
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(other));
}

TEST(RijndaelFrame, KnownAnswerTestLeavesTheObjectAlone) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  const Bytes cv = ChainValue(cipher);
  // The self test must keep the caller's key and chaining state: the object stays keyed with the
  // same CV.
  EXPECT_TRUE(cipher.KnownAnswerTest());
  EXPECT_TRUE(cipher.Initialized());
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(cv));
}

// --- Partial final blocks --------------------------------------------------------------------

// CBC over one block and 13 more bytes: the block is CBC, the 13 bytes are the plaintext XOR
// E(C0) where C0 is the first ciphertext block, and CV ends as E(C0). Decryption of the tail
// uses E as well.
TEST(RijndaelFrame, CbcFinishesAPartialBlockWithOutputFeedback) {
  const Bytes plain = HexToBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45");
  // 29 bytes: one full block, then a 13-byte tail.
  ASSERT_EQ(plain.size(), kBlock + 13);
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  const Bytes iv = ChainValue(cipher);
  const Bytes out = RunMode(cipher, ChainMode::kCBC, true, plain);
  // C0 = E(P0 XOR IV), ordinary CBC for the full block.
  const Bytes c0 = AesBlock(kKey, Xor(Slice(plain, 0, kBlock), iv));
  // The tail's keystream is the encryption of the last ciphertext block.
  const Bytes e_c0 = AesBlock(kKey, c0);
  EXPECT_EQ(BytesToHex(Slice(out, 0, kBlock)), BytesToHex(c0));
  EXPECT_EQ(BytesToHex(Slice(out, kBlock, 13)), BytesToHex(Xor(Slice(plain, kBlock, 13), e_c0)));
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(e_c0));

  cipher.Reset();
  EXPECT_EQ(BytesToHex(RunMode(cipher, ChainMode::kCBC, false, out)), BytesToHex(plain));
  // Decryption ends on the same E(C0) that encryption left.
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(e_c0));

  // 13 bytes alone: the plaintext XOR E(IV); CV becomes E(IV).
  cipher.Reset();
  // With no full block, the last ciphertext block is the IV itself, so the keystream is E(IV).
  const Bytes short_plain = Slice(plain, 0, 13);
  const Bytes short_out = RunMode(cipher, ChainMode::kCBC, true, short_plain);
  EXPECT_EQ(BytesToHex(short_out), BytesToHex(Xor(short_plain, AesBlock(kKey, iv))));
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(AesBlock(kKey, iv)));
}

// Every block mode's tail, and the chaining value it leaves, built from single AES blocks.
TEST(RijndaelFrame, PartialFinalBlocksMatchAnExpectationBuiltFromEcb) {
  std::mt19937 rng(1317);
  for (int trial = 0; trial < 24; ++trial) {
    // Key sizes cycle through 16, 24 and 32 bytes with the trial number.
    const Bytes key = RandomBytes(rng, 16 + 8 * (trial % 3));
    const std::size_t full = rng() % 4;
    // The tail is 1 to 15 bytes, so every message ends in a partial block; the full blocks before
    // it number 0 to 3.
    const std::size_t tail = 1 + rng() % (kBlock - 1);
    const Bytes plain = RandomBytes(rng, full * kBlock + tail);
    const auto bits = static_cast<std::uint32_t>(key.size() * 8);
    // CFB8 works byte by byte and has no partial block, so it is left out.
    for (ChainMode mode : {ChainMode::kCBC, ChainMode::kCFBblock, ChainMode::kOFB,
                           ChainMode::kCTR}) {
      SCOPED_TRACE(ModeName(mode) + ", " + std::to_string(plain.size()) + " bytes");
      Rijndael cipher;
      cipher.Init(key.data(), bits);
      // The expectation starts from the object's own IV, which is E_K(0) because Init had none.
      Bytes cv = ChainValue(cipher);
      Bytes expected;
      for (std::size_t i = 0; i < full; ++i) {
        const Bytes p = Slice(plain, i * kBlock, kBlock);
        Bytes c;
        if (mode == ChainMode::kCBC) {
          // CBC: C = E(P XOR CV), and C becomes the next CV.
          c = AesBlock(key, Xor(p, cv));
          cv = c;
        } else if (mode == ChainMode::kCFBblock) {
          // Block CFB: C = P XOR E(CV), and C becomes the next CV.
          c = Xor(p, AesBlock(key, cv));
          cv = c;
        } else if (mode == ChainMode::kOFB) {
          // OFB: CV = E(CV) first, then C = P XOR CV.
          cv = AesBlock(key, cv);
          c = Xor(p, cv);
        } else {
          // CTR: C = P XOR E(CV), then CV steps by one as a 128-bit big-endian counter.
          c = Xor(p, AesBlock(key, cv));
          // Adds one to the last byte and carries leftward while a byte wraps to zero: ...12 ff ff
          // ff becomes ...13 00 00 00.
          for (std::size_t k = kBlock; k-- > 0;) {
            if (++cv[k] != 0) break;
          }
        }
        expected.insert(expected.end(), c.begin(), c.end());
      }
      // Every mode here finishes the tail with E(CV) as its keystream.
      const Bytes keystream = AesBlock(key, cv);
      const Bytes last = Xor(Slice(plain, full * kBlock, tail), keystream);
      expected.insert(expected.end(), last.begin(), last.end());
      // CBC, CFB and OFB leave the tail's keystream as CV; CTR steps the counter once more, even
      // for a partial block.
      if (mode != ChainMode::kCTR) {
        cv = keystream;
      } else {
        for (std::size_t k = kBlock; k-- > 0;) {
          if (++cv[k] != 0) break;
        }
      }

      const Bytes out = RunMode(cipher, mode, true, plain);
      EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
      EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(cv));
      cipher.Reset();
      // Decryption after Reset must restore the plaintext and end on the same CV.
      EXPECT_EQ(BytesToHex(RunMode(cipher, mode, false, out)), BytesToHex(plain));
      EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(cv));
    }
  }
}

// --- CTR and CFB8 ------------------------------------------------------------------------

TEST(RijndaelFrame, CounterWrapsFromAllOnesToZero) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  const Bytes all_ones(kBlock, 0xFF);
  // The counter at all ones, the last value before the wrap.
  cipher.SetInitVector(all_ones.data());
  const Bytes zeros(2 * kBlock, 0);
  Bytes out(zeros.size());
  cipher.EncryptCTR(zeros.data(), out.data(), kBlock);
  // The first block uses the counter as it stands.
  EXPECT_EQ(BytesToHex(Slice(out, 0, kBlock)), BytesToHex(AesBlock(kKey, all_ones)));
  // After one block the counter has wrapped to all zeros (32 hex digits).
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), std::string(32, '0'));
  cipher.EncryptCTR(zeros.data() + kBlock, out.data() + kBlock, kBlock);
  // The second block runs on counter zero and leaves one.
  EXPECT_EQ(BytesToHex(Slice(out, kBlock, kBlock)), BytesToHex(AesBlock(kKey, Bytes(kBlock, 0))));
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), "00000000000000000000000000000001");

  // The carry runs through every byte that wraps and stops at the first that does not.
  const Bytes carry = HexToBytes("00000000000000000000000012ffffff");
  cipher.SetInitVector(carry.data());
  cipher.EncryptCTR(zeros.data(), out.data(), 5);  // a partial block steps the counter too
  // 0x12ffffff plus one carries through three bytes to 0x13000000.
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), "00000000000000000000000013000000");
}

TEST(RijndaelFrame, Cfb8FirstByteIsPlainXorTheEncryptedIv) {
  std::mt19937 rng(8);
  for (int trial = 0; trial < 8; ++trial) {
    const Bytes key = RandomBytes(rng, 32);
    Rijndael cipher;
    // No IV is given, so the IV is E_K(0).
    cipher.Init(key.data(), 256);
    const Bytes plain = RandomBytes(rng, 1 + rng() % 40);
    Bytes out(plain.size());
    cipher.EncryptCFB8bit(plain.data(), out.data(), plain.size());
    // The first CFB8 keystream byte is the first byte of E_K(IV), here E_K(E_K(0)).
    const Bytes e_iv = AesBlock(key, AesBlock(key, Bytes(kBlock, 0)));  // E_K(E_K(0^b))
    EXPECT_EQ(out[0], plain[0] ^ e_iv[0]);
    // The chaining value ends as the last 16 ciphertext bytes, after the IV's tail.
    Bytes expected_cv = AesBlock(key, Bytes(kBlock, 0));
    // The window starts as the IV and each ciphertext byte shifts in, so the last 16 bytes of IV
    // followed by output are the final CV; 5 output bytes leave the IV's last 11 bytes, then those
    // 5.
    expected_cv.insert(expected_cv.end(), out.begin(), out.end());
    EXPECT_EQ(BytesToHex(ChainValue(cipher)),
              BytesToHex(Slice(expected_cv, expected_cv.size() - kBlock, kBlock)));
  }
}

TEST(RijndaelFrame, Cfb8ChangingPlainByteIChangesOnlyCipherBytesFromI) {
  std::mt19937 rng(88);
  const Bytes plain = RandomBytes(rng, 48);
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  Bytes reference(plain.size());
  cipher.EncryptCFB8bit(plain.data(), reference.data(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    Bytes changed = plain;
    // XOR with 1 to 255, never 0, so byte i always changes.
    changed[i] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    // Both runs start from the same IV.
    cipher.Reset();
    Bytes out(plain.size());
    cipher.EncryptCFB8bit(changed.data(), out.data(), changed.size());
    // Cipher byte j depends only on plaintext up to j, so the bytes before i match the reference.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i),
                           reference.begin()))
        << i;
    // Byte i is plain XOR a keystream byte made from earlier ciphertext alone, so it changes with
    // the plaintext.
    EXPECT_NE(out[i], reference[i]) << i;
    if (i + kBlock < plain.size()) {  // the change reaches the next full window
      EXPECT_FALSE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.end(),
                              reference.begin() + static_cast<std::ptrdiff_t>(i) + 1))
          << i;
    }
  }
}

// --- Text wrapping -------------------------------------------------------------------------

TEST(RijndaelFrame, EncryptTextIsBase64OfCfb8) {
  Rijndael cipher;
  for (std::size_t n = 0; n <= 20; ++n) {
    SCOPED_TRACE(n);
    std::string text(n, '\0');
    // Each position gets a different byte, since 37 is odd and n stays below 256.
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(0x41 + 37 * i);
    cipher.Init(kKey.data(), 128);
    cipher.SetCipherMode(ChainMode::kCTR);  // the text operations ignore the mode
    const std::string encrypted = cipher.EncryptText(text);
    // Base64 gives four characters per started group of three bytes: 5 bytes give 8 characters.
    EXPECT_EQ(encrypted.size(), 4 * ((n + 2) / 3));
    // Base64's own padding only: "==" after a 1-byte group, "=" after a 2-byte group.
    const std::string padding = n % 3 == 1 ? "==" : n % 3 == 2 ? "=" : "";
    const auto first_pad = encrypted.find('=');
    // Everything from the first '=' must equal the padding, so no '=' appears before the end.
    EXPECT_EQ(first_pad == std::string::npos ? "" : encrypted.substr(first_pad), padding);

    cipher.Reset();
    Bytes cfb(n);
    // EncryptText must equal CFB8 over the raw bytes from the IV, Base64-encoded, whatever mode
    // was set.
    cipher.EncryptCFB8bit(reinterpret_cast<const std::uint8_t*>(text.data()), cfb.data(), n);
    EXPECT_EQ(encrypted, Base64Encode(cfb.data(), cfb.size()));

    // Same key, same text: same ciphertext.
    cipher.Init(kKey.data(), 128);
    // Re-keying restores the same IV, so the same text gives the same ciphertext.
    EXPECT_EQ(cipher.EncryptText(text), encrypted);
    // Init again, because EncryptText moved the chaining value.
    cipher.Init(kKey.data(), 128);
    EXPECT_EQ(cipher.DecryptText(encrypted), text);
  }
}

TEST(RijndaelFrame, EmptyTextRoundTrips) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  EXPECT_EQ(cipher.EncryptText(""), "");
  EXPECT_EQ(cipher.DecryptText(""), "");
  // Neither empty call moves the chaining value from E_K(0).
  EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(AesBlock(kKey, Bytes(kBlock, 0))));
}

TEST(RijndaelFrame, DecryptTextKeepsZeroBytes) {
  Rijndael cipher;
  // Built with an explicit length, so the embedded zero bytes are part of the six-byte text.
  const std::string text("a\0b\0\0c", 6);
  cipher.Init(kKey.data(), 128);
  const std::string encrypted = cipher.EncryptText(text);
  cipher.Init(kKey.data(), 128);
  EXPECT_EQ(cipher.DecryptText(encrypted), text);
}

// --- Failures ------------------------------------------------------------------------------

template <typename Exception>
void ExpectThrowsWithMessage(const std::function<void()>& action, const std::string& message,
                             const std::string& what) {
  try {
    // Passes only when action throws Exception with exactly message; no throw and any other
    // exception are each recorded as failures, labelled with what.
    action();
    ADD_FAILURE() << what << " did not throw";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), message) << what;
  } catch (...) {
    ADD_FAILURE() << what << " threw something else";
  }
}

void ExpectRefusesWork(Rijndael& cipher) {
  // Both buffers start zeroed, so any write shows in the last check.
  std::uint8_t in[32] = {};
  std::uint8_t out[32] = {};
  // The chaining-state calls, both block calls, every mode in both directions, the dispatchers and
  // the text calls.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"Reset", [&] { cipher.Reset(); }},
      {"SetInitVector", [&] { cipher.SetInitVector(in); }},
      {"GetChainValue", [&] { cipher.GetChainValue(out); }},
      {"EncryptECB", [&] { cipher.EncryptECB(in, out); }},
      {"DecryptECB", [&] { cipher.DecryptECB(in, out); }},
      {"EncryptCBC", [&] { cipher.EncryptCBC(in, out, 32); }},
      {"DecryptCBC", [&] { cipher.DecryptCBC(in, out, 32); }},
      {"EncryptCFB8bit", [&] { cipher.EncryptCFB8bit(in, out, 32); }},
      {"DecryptCFB8bit", [&] { cipher.DecryptCFB8bit(in, out, 32); }},
      {"EncryptCFBblock", [&] { cipher.EncryptCFBblock(in, out, 32); }},
      {"DecryptCFBblock", [&] { cipher.DecryptCFBblock(in, out, 32); }},
      {"EncryptOFB", [&] { cipher.EncryptOFB(in, out, 32); }},
      {"DecryptOFB", [&] { cipher.DecryptOFB(in, out, 32); }},
      {"EncryptCTR", [&] { cipher.EncryptCTR(in, out, 32); }},
      {"DecryptCTR", [&] { cipher.DecryptCTR(in, out, 32); }},
      {"empty EncryptCBC", [&] { cipher.EncryptCBC(in, out, 0); }},
      {"Encrypt", [&] { cipher.Encrypt(in, out, 32); }},
      {"Decrypt", [&] { cipher.Decrypt(in, out, 32); }},
      {"EncryptText", [&] { cipher.EncryptText("abc"); }},
      {"DecryptText", [&] { cipher.DecryptText("QUJD"); }},
  };
  for (const auto& [name, action] : operations) {
    // Every one must throw BlockCipherError with this message, the zero-length EncryptCBC
    // included.
    ExpectThrowsWithMessage<BlockCipherError>(action, "Cipher not initialized", name);
  }
  // 64 hex zeros are the 32 bytes of out untouched: no refused call wrote before throwing.
  EXPECT_EQ(BytesToHex(out, sizeof(out)), std::string(64, '0'));
}

TEST(RijndaelFrame, AFreshObjectRefusesWork) {
  Rijndael cipher;
  ExpectRefusesWork(cipher);
}

TEST(RijndaelFrame, AWipedObjectRefusesWork) {
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  // A wiped object must refuse in the same way as one that was never keyed.
  cipher.Wipe();
  ExpectRefusesWork(cipher);
}

TEST(RijndaelFrame, InvalidKeySizesAreRefused) {
  Rijndael cipher;
  const Bytes key(64, 0x42);
  // Refused: zero, sizes that are not multiples of four (1, 2, 6, 130), and sizes over the largest
  // accepted key such as kMaxKeySize + 4, 512 and 0xFFFFFFFC.
  for (std::uint32_t bits : {0u, 1u, 2u, 6u, 130u, Rijndael::kMaxKeySize + 4, 512u, 0xFFFFFFFCu}) {
    const std::string what = "Init with " + std::to_string(bits) + " bits";
    ExpectThrowsWithMessage<CipherError>([&] { cipher.Init(key.data(), bits); },
                                         "Invalid key size", what);
    // A refused Init leaves a fresh object unkeyed.
    EXPECT_FALSE(cipher.Initialized()) << what;
    // A keyed object is wiped before its new size is checked.
    cipher.Init(key.data(), 128);
    ExpectThrowsWithMessage<CipherError>([&] { cipher.Init(key.data(), bits); },
                                         "Invalid key size", what + " after a key");
    // A keyed object also comes out unkeyed, not holding its old key.
    EXPECT_FALSE(cipher.Initialized()) << what;
  }
  for (std::uint32_t bits : {4u, 12u, 252u, 256u}) {
    // Multiples of four are taken, 4 bits included, not only the usual AES sizes.
    EXPECT_NO_THROW(cipher.Init(key.data(), bits)) << bits;
  }
}

// --- Keying from a password ----------------------------------------------------------------

// A digest of kBits whose bytes are the first kBits / 8 bytes of the message (zeros past its
// end): the key that a password gives shows exactly which bytes reached the digest and which
// bytes of the digest reached the key.
template <std::int32_t kBits, std::int32_t kHashId>
class EchoDigest final : public Hash {
 public:
  // The destructor zeroes whatever message is still held.
  ~EchoDigest() override { Wipe(); }
  std::int32_t Id() const override { return kHashId; }
  std::string_view Algorithm() const override { return "echo"; }
  std::int32_t HashSize() const override { return kBits; }
  void Init() override {
    // Init drops any earlier message, so each digest covers only what follows it.
    message_.clear();
    initialized_ = true;
  }
  void Update(const std::uint8_t* buffer, std::size_t size) override {
    CheckInitialized();
    message_.insert(message_.end(), buffer, buffer + size);
  }
  void Final(std::uint8_t* digest) override {
    CheckInitialized();
    // Cuts a longer message, or pads a shorter one with zeros, to kBits / 8 bytes: Echo160 gives
    // the message's first 20 bytes.
    message_.resize(kBits / 8, 0);
    std::copy(message_.begin(), message_.end(), digest);
    // Final wipes the gathered message once it has been copied out.
    Wipe();
  }
  void Wipe() override {
    // Zeroes the bytes before the vector lets them go.
    std::fill(message_.begin(), message_.end(), 0);
    message_.clear();
    Hash::Wipe();
  }

 private:
  // Every byte given to Update since Init.
  Bytes message_;
};

using Echo160 = EchoDigest<160, 27>;
using Echo512 = EchoDigest<512, 30>;

// A digest whose size the test chooses and whose bytes are 0, 1, 2, ...; Update can fail.
template <std::int32_t kBits, bool kUpdateFails = false>
class CountingDigest final : public Hash {
 public:
  std::int32_t Id() const override { return -1; }
  std::string_view Algorithm() const override { return "counting"; }
  std::int32_t HashSize() const override { return kBits; }
  void Init() override { initialized_ = true; }
  void Update(const std::uint8_t*, std::size_t) override {
    CheckInitialized();
    // With kUpdateFails, every Update throws HashError once the initialized check passes.
    if (kUpdateFails) throw HashError("Hash not initialized");
  }
  void Final(std::uint8_t* digest) override {
    // Writes 0, 1, 2, ... for kBits / 8 bytes; for 0, 2, -1 or -8 bits that count is 0 or below,
    // so nothing is written.
    for (std::int32_t i = 0; i < kBits / 8; ++i) digest[i] = static_cast<std::uint8_t>(i);
    Wipe();
  }
};

// Throws bad_alloc instead of returning a digest.
std::unique_ptr<Hash> FailingFactory() { throw std::bad_alloc(); }

TEST(RijndaelFrame, InitFromPasswordKeysWithTheDigestCutToTheLargestKey) {
  // A 160-bit digest gives a 20-byte key, which Rijndael pads to 24 bytes.
  const std::string password = "password, longer than the digest";
  Rijndael from_password;
  // Echo160 makes the digest the password's first 20 bytes.
  from_password.InitFromPassword(password, MakeHash<Echo160>);
  // 12 rounds is the count for a 24-byte key, so the 20-byte digest was padded to 24 bytes.
  EXPECT_EQ(from_password.Rounds(), 12);
  Bytes digest(password.begin(), password.begin() + 20);
  Rijndael direct;
  direct.Init(digest.data(), 160);
  // Keying directly with the 20-byte digest at 160 bits gives the same state.
  EXPECT_EQ(BytesToHex(ChainValue(from_password)), BytesToHex(ChainValue(direct)));
  digest.resize(24, 0);
  // The padding is zero bytes: the digest padded with zeros to 24 bytes gives the same CV under
  // the oracle.
  EXPECT_EQ(BytesToHex(ChainValue(from_password)),
            BytesToHex(AesBlock(digest, Bytes(kBlock, 0))));

  // A 512-bit digest gives more than Rijndael takes: its first 32 bytes.
  std::string long_password;
  for (int i = 0; i < 64; ++i) long_password.push_back(static_cast<char>(0x21 + i));
  // 64 characters give a 64-byte digest under Echo512.
  from_password.InitFromPassword(long_password, MakeHash<Echo512>);
  // 14 rounds is the count for a 32-byte key, so only the first 32 digest bytes were used.
  EXPECT_EQ(from_password.Rounds(), 14);
  const Bytes long_digest(long_password.begin(), long_password.begin() + 32);
  EXPECT_EQ(BytesToHex(ChainValue(from_password)),
            BytesToHex(AesBlock(long_digest, Bytes(kBlock, 0))));

  // The empty password is a password like any other.
  from_password.InitFromPassword("", MakeHash<CountingDigest<128>>);
  // CountingDigest<128> writes bytes 0 to 15 whatever the input, so the empty password still
  // yields that key.
  Bytes counting(16);
  for (int i = 0; i < 16; ++i) counting[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(BytesToHex(ChainValue(from_password)),
            BytesToHex(AesBlock(counting, Bytes(kBlock, 0))));
}

TEST(RijndaelFrame, InitFromPasswordReplacesEveryFailure) {
  // The ways getting a digest can fail here: the factory throws, Update throws, or the digest size
  // is 0, 2, -1 or -8 bits.
  const std::pair<const char*, HashFactory> failing[] = {
      {"digest object cannot be made", FailingFactory},
      {"digest fails while hashing", MakeHash<CountingDigest<160, true>>},
      {"digest of 0 bits (invalid key size)", MakeHash<CountingDigest<0>>},
      {"digest of 2 bits (invalid key size)", MakeHash<CountingDigest<2>>},
      {"digest without a size (-1)", MakeHash<CountingDigest<-1>>},
      {"digest of negative size", MakeHash<CountingDigest<-8>>},
  };
  const Bytes key(16, 7);
  for (const auto& [what, factory] : failing) {
    Rijndael cipher;
    cipher.Init(key.data(), 128);
    // Each failure comes out as this one CipherError message.
    ExpectThrowsWithMessage<CipherError>(
        [&] { cipher.InitFromPassword("secret", factory); },
        "Unable to allocate sufficient memory for hash digest", what);
    // The object was keyed before the call and must come out unkeyed.
    EXPECT_FALSE(cipher.Initialized()) << what;
  }
}

// --- In place, split calls and streams -------------------------------------------------------

TEST(RijndaelFrame, EveryModeWorksInPlace) {
  std::mt19937 rng(77);
  for (ChainMode mode : kAllModes) {
    // 0 bytes, a 5-byte partial block, one block, one block plus 13, four blocks, and six blocks
    // plus 4.
    for (std::size_t length : {0u, 5u, 16u, 29u, 64u, 100u}) {
      SCOPED_TRACE(ModeName(mode) + ", " + std::to_string(length) + " bytes");
      const Bytes plain = RandomBytes(rng, length);
      Rijndael cipher;
      cipher.Init(kKey.data(), 128);
      const Bytes out = RunMode(cipher, mode, true, plain);
      const Bytes cv_after = ChainValue(cipher);
      cipher.Reset();
      Bytes buffer = plain;
      // Input and output are the same buffer.
      cipher.Encrypt(buffer.data(), buffer.data(), buffer.size());
      EXPECT_EQ(BytesToHex(buffer), BytesToHex(out));
      // In place must also leave the chaining value where the out-of-place run left it.
      EXPECT_EQ(BytesToHex(ChainValue(cipher)), BytesToHex(cv_after));
      cipher.Reset();
      cipher.Decrypt(buffer.data(), buffer.data(), buffer.size());
      EXPECT_EQ(BytesToHex(buffer), BytesToHex(plain));
    }
  }
  // The block operations too.
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  Bytes block = HexToBytes("00112233445566778899aabbccddeeff");
  const Bytes expected = AesBlock(kKey, block);
  // One ECB block in place must give the oracle's block.
  cipher.EncryptECB(block.data(), block.data());
  EXPECT_EQ(BytesToHex(block), BytesToHex(expected));
}

TEST(RijndaelFrame, AMessageSplitAcrossCallsEqualsOneCall) {
  std::mt19937 rng(123);
  for (ChainMode mode : kAllModes) {
    for (int trial = 0; trial < 6; ++trial) {
      const std::size_t length = rng() % 300;
      const Bytes plain = RandomBytes(rng, length);
      SCOPED_TRACE(ModeName(mode) + ", " + std::to_string(length) + " bytes");
      Rijndael cipher;
      cipher.Init(kKey.data(), 128);
      const Bytes whole = RunMode(cipher, mode, true, plain);
      // Pieces are whole blocks (any size for CFB8); the last one takes what is left.
      cipher.Reset();
      Bytes pieces(length), back(length);
      std::size_t pos = 0;
      while (pos < length) {
        // Block modes take 0 to 3 whole blocks per call, zero-length calls included, so only the
        // final piece can be partial; CFB8 takes 1 to 40 bytes.
        std::size_t n = mode == ChainMode::kCFB8bit ? 1 + rng() % 40 : kBlock * (rng() % 4);
        // The last piece is cut to what remains.
        n = std::min(n, length - pos);
        cipher.Encrypt(plain.data() + pos, pieces.data() + pos, n);
        pos += n;
      }
      EXPECT_EQ(BytesToHex(pieces), BytesToHex(whole));
      cipher.Reset();
      pos = 0;
      while (pos < length) {
        // Decryption draws its own piece sizes, unrelated to those used to encrypt.
        std::size_t n = mode == ChainMode::kCFB8bit ? 1 + rng() % 40 : kBlock * (rng() % 4);
        n = std::min(n, length - pos);
        cipher.Decrypt(whole.data() + pos, back.data() + pos, n);
        pos += n;
      }
      EXPECT_EQ(BytesToHex(back), BytesToHex(plain));
    }
  }
}

// An in-memory byte stream.
class MemoryStream final : public ByteStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(Bytes data) : data_(std::move(data)) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
    // Returns what is left, at most count, and 0 once every byte has been read.
    const std::size_t n = std::min(count, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
  }
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override {
    // Appends the whole buffer and reports all count bytes as written.
    data_.insert(data_.end(), buffer, buffer + count);
    return count;
  }
  // The total number of bytes held, however many have been read.
  std::uint64_t Size() override { return data_.size(); }
  const Bytes& data() const { return data_; }

 private:
  Bytes data_;
  // Read cursor into data_; Write appends at the end and does not move it.
  std::size_t position_ = 0;
};

TEST(RijndaelFrame, StreamsInChunksEqualOneCall) {
  std::mt19937 rng(8192);
  for (ChainMode mode : {ChainMode::kCBC, ChainMode::kCFB8bit, ChainMode::kCTR}) {
    // Lengths just below, at and above 8192, and past twice it, beside 0 and 1.
    for (std::size_t length : {0u, 1u, 8191u, 8192u, 8193u, 2u * 8192u + 37u}) {
      SCOPED_TRACE(ModeName(mode) + ", " + std::to_string(length) + " bytes");
      const Bytes plain = RandomBytes(rng, length);
      Rijndael cipher;
      cipher.Init(kKey.data(), 128);
      const Bytes whole = RunMode(cipher, mode, true, plain);
      cipher.Reset();
      MemoryStream source(plain), encrypted;
      // The return value is the byte count processed, here the full length.
      EXPECT_EQ(cipher.EncryptStreamData(source, encrypted, length), length);
      EXPECT_EQ(BytesToHex(encrypted.data()), BytesToHex(whole));
      cipher.Reset();
      MemoryStream encrypted_source(encrypted.data()), decrypted;
      EXPECT_EQ(cipher.DecryptStreamData(encrypted_source, decrypted, length), length);
      EXPECT_EQ(BytesToHex(decrypted.data()), BytesToHex(plain));
    }
  }
  // A source shorter than the size asked for: the total is what was read.
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  MemoryStream source(Bytes(100, 1)), destination;
  // 20000 bytes asked of a 100-byte source: 100 processed and 100 written.
  EXPECT_EQ(cipher.EncryptStreamData(source, destination, 20000), 100u);
  EXPECT_EQ(destination.data().size(), 100u);
}

TEST(RijndaelFrame, EncryptAndDecryptFollowTheMode) {
  const Bytes plain(40, 0x3c);
  Rijndael cipher;
  cipher.Init(kKey.data(), 128);
  using Operation = void (BlockCipher::*)(const std::uint8_t*, std::uint8_t*, std::size_t);
  // Each mode beside the methods that Encrypt and Decrypt should dispatch to, called through
  // member pointers.
  const struct {
    ChainMode mode;
    Operation encrypt;
    Operation decrypt;
  } cases[] = {
      {ChainMode::kCBC, &BlockCipher::EncryptCBC, &BlockCipher::DecryptCBC},
      {ChainMode::kCFB8bit, &BlockCipher::EncryptCFB8bit, &BlockCipher::DecryptCFB8bit},
      {ChainMode::kCFBblock, &BlockCipher::EncryptCFBblock, &BlockCipher::DecryptCFBblock},
      {ChainMode::kOFB, &BlockCipher::EncryptOFB, &BlockCipher::DecryptOFB},
      {ChainMode::kCTR, &BlockCipher::EncryptCTR, &BlockCipher::DecryptCTR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ModeName(c.mode));
    cipher.Reset();
    // Through the mode-dispatching Encrypt, against the mode's own method called directly after a
    // Reset.
    const Bytes dispatched = RunMode(cipher, c.mode, true, plain);
    cipher.Reset();
    Bytes direct(plain.size());
    (cipher.*c.encrypt)(plain.data(), direct.data(), plain.size());
    EXPECT_EQ(BytesToHex(dispatched), BytesToHex(direct));
    cipher.Reset();
    const Bytes dispatched_back = RunMode(cipher, c.mode, false, direct);
    cipher.Reset();
    Bytes direct_back(plain.size());
    (cipher.*c.decrypt)(direct.data(), direct_back.data(), plain.size());
    EXPECT_EQ(BytesToHex(dispatched_back), BytesToHex(direct_back));
  }
  // A mode outside the enumeration does nothing.
  cipher.Reset();
  // 5 lies past the five listed modes.
  cipher.SetCipherMode(static_cast<ChainMode>(5));
  Bytes untouched(plain.size(), 0xee);
  cipher.Encrypt(plain.data(), untouched.data(), plain.size());
  cipher.Decrypt(plain.data(), untouched.data(), plain.size());
  // Neither call wrote, so the 0xee fill remains.
  EXPECT_EQ(BytesToHex(untouched), BytesToHex(Bytes(plain.size(), 0xee)));
}

}  // namespace
}  // namespace quillan
