/*
 * Checks Rc4 on its own: its identity, the records of rc4.vec run out of place and in place in the
 * call sizes they list, the self test, refusal before Init and after Wipe, which key sizes Init
 * takes, and how Init, Reset, zero-length calls and the text operations place the keystream.
 * CallSizes turns a record into call sizes, and Process feeds a buffer through Encrypt or Decrypt
 * in those pieces, so one record can check a message split over several calls.
 */
#include "algorithms/rc4.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "cryptolib/frame/base64.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Byte counts of the successive calls: the record's Calls, or one call over everything.
std::vector<std::size_t> CallSizes(const VectorRecord& record, std::size_t total) {
  // A record without Calls is one call over all of In; for an empty In that is a single
  // zero-length call.
  if (!record.count("Calls")) return {total};
  std::vector<std::size_t> sizes;
  std::istringstream in(record.at("Calls"));
  // Reads counts separated by whitespace until extraction fails, so anything that is not a number
  // ends the list; the sum is checked in Process.
  for (std::size_t n; in >> n;) sizes.push_back(n);
  return sizes;
}

// Runs in through Encrypt (or Decrypt) in calls of the given sizes.
Bytes Process(Rc4& cipher, const Bytes& in, const std::vector<std::size_t>& sizes,
              bool encrypt) {
  Bytes out(in.size());
  std::size_t pos = 0;
  // Each piece starts where the last one ended, so the pieces lie back to back in both buffers.
  for (const std::size_t n : sizes) {
    if (encrypt) {
      cipher.Encrypt(in.data() + pos, out.data() + pos, n);
    } else {
      cipher.Decrypt(in.data() + pos, out.data() + pos, n);
    }
    pos += n;
  }
  // Catches size lists that stop short: Calls "3 4" over a 10-byte input leaves pos at 7.
  EXPECT_EQ(pos, in.size());
  return out;
}

// Passes only when call throws CipherError with the kCipherNotInitialized message; a normal return
// is recorded as a failure, and an exception of any other type is not caught here.
template <typename Call>
void ExpectNotInitialized(Call call) {
  try {
    call();
    ADD_FAILURE() << "expected CipherError";
  } catch (const CipherError& e) {
    EXPECT_STREQ(e.what(), kCipherNotInitialized);
  }
}

TEST(Rc4, Identity) {
  const Rc4 cipher;
  // Id 19 and 2048 bits, that is 256 key bytes, are the values this class must report.
  EXPECT_EQ(cipher.Id(), 19);
  EXPECT_EQ(cipher.Algorithm(), "RC4");
  EXPECT_EQ(cipher.MaxKeySize(), 2048u);
  EXPECT_FALSE(cipher.Initialized());
}

TEST(Rc4, Vectors) {
  Rc4 cipher;
  for (const auto& record : LoadVectors("rc4.vec", "RC4")) {
    const Bytes key = HexToBytes(record.at("Key"));
    const Bytes plain = HexToBytes(record.at("In"));
    const Bytes expected = HexToBytes(record.at("Out"));
    const auto sizes = CallSizes(record, plain.size());
    SCOPED_TRACE("Key=" + record.at("Key") + " In=" + record.at("In"));
    // Init takes the key length in bits, eight per hex-decoded byte.
    cipher.Init(key.data(), static_cast<std::uint32_t>(key.size() * 8));
    const Bytes out = Process(cipher, plain, sizes, true);
    EXPECT_EQ(BytesToHex(out), BytesToHex(expected));
    // Reset starts the keystream over; decryption in the same calls restores the input,
    // in place as well.
    cipher.Reset();
    EXPECT_EQ(BytesToHex(Process(cipher, out, sizes, false)), BytesToHex(plain));
    // The same call sizes in place, again from a fresh keystream.
    cipher.Reset();
    Bytes in_place = plain;
    std::size_t pos = 0;
    for (const std::size_t n : sizes) {
      cipher.Encrypt(in_place.data() + pos, in_place.data() + pos, n);
      pos += n;
    }
    EXPECT_EQ(BytesToHex(in_place), BytesToHex(expected));
  }
}

TEST(Rc4, KnownAnswerTest) { EXPECT_TRUE(Rc4().KnownAnswerTest()); }

TEST(Rc4, RefusesWorkWhenNotInitialized) {
  Rc4 cipher;
  const Bytes in(8, 0x11);
  Bytes out(8, 0x22);
  ExpectNotInitialized([&] { cipher.Encrypt(in.data(), out.data(), in.size()); });
  ExpectNotInitialized([&] { cipher.Decrypt(in.data(), out.data(), in.size()); });
  // Both refusals come before out is written, so the 0x22 fill survives.
  EXPECT_EQ(out, Bytes(8, 0x22));

  const Bytes key = HexToBytes("618a63d2fb");
  cipher.Init(key.data(), 40);
  cipher.Encrypt(in.data(), out.data(), in.size());
  // Wipe takes the object back to the unkeyed state.
  cipher.Wipe();
  EXPECT_FALSE(cipher.Initialized());
  const Bytes before = out;
  ExpectNotInitialized([&] { cipher.Encrypt(in.data(), out.data(), in.size()); });
  ExpectNotInitialized([&] { cipher.Decrypt(in.data(), out.data(), in.size()); });
  // The bytes of the last good call survive both refused calls.
  EXPECT_EQ(out, before);
}

TEST(Rc4, KeySizes) {
  // 257 bytes, so that the 2052-bit case, 256 bytes and half of one more, has key bytes behind it.
  const Bytes key(257, 0x5c);
  const struct {
    std::uint32_t bits;
    bool accepted;
  } cases[] = {
      {0, false},
      {4, false},  // passes the frame's check, but holds no whole byte
      {6, false},
      {8, true},
      {12, true},
      {40, true},
      {2048, true},
      {2052, false},
      {4096, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    Rc4 cipher;
    // Accepted: whole bytes from 8 to 2048 bits, and 12, a byte plus four spare bits; refused:
    // less than a byte, or more than 2048 bits.
    if (c.accepted) {
      EXPECT_NO_THROW(cipher.Init(key.data(), c.bits));
      EXPECT_TRUE(cipher.Initialized());
    } else {
      try {
        cipher.Init(key.data(), c.bits);
        ADD_FAILURE() << "expected CipherError";
      } catch (const CipherError& e) {
        EXPECT_STREQ(e.what(), kInvalidKeySize);
      }
      // A refused Init leaves the object unkeyed.
      EXPECT_FALSE(cipher.Initialized());
    }
  }
}

// 36 bits is four whole bytes and four spare bits; the same 16 keystream bytes as the 32-bit key
// show that the half byte is dropped.
TEST(Rc4, FractionOfAKeyByteIsIgnored) {
  const Bytes key = HexToBytes("618a63d2fb");
  const Bytes plain(16, 0);
  Rc4 whole;
  Rc4 with_fraction;
  whole.Init(key.data(), 32);
  with_fraction.Init(key.data(), 36);
  EXPECT_EQ(Process(whole, plain, {16}, true), Process(with_fraction, plain, {16}, true));
}

TEST(Rc4, ZeroByteCallChangesNothing) {
  const Bytes key = HexToBytes("618a63d2fb");
  const Bytes plain = HexToBytes("00010203040506070809");
  Rc4 cipher;
  cipher.Init(key.data(), 40);
  // Zero-length calls with a null output must not move the keystream: the ten bytes that follow
  // equal those InitAgainStartsFromTheNewKey expects right after keying with this key.
  cipher.Encrypt(plain.data(), nullptr, 0);
  cipher.Decrypt(plain.data(), nullptr, 0);
  EXPECT_EQ(BytesToHex(Process(cipher, plain, {10}, true)), "2dd76733f611ac6420e6");
}

TEST(Rc4, InitAgainStartsFromTheNewKey) {
  const Bytes first = HexToBytes("0102030405");
  const Bytes second = HexToBytes("618a63d2fb");
  const Bytes plain = HexToBytes("00010203040506070809");
  Rc4 cipher;
  cipher.Init(first.data(), 40);
  // Spends ten bytes of the first key's keystream, so the re-Init has a position to throw away.
  Process(cipher, plain, {10}, true);
  cipher.Init(second.data(), 40);
  // The same ten bytes as ZeroByteCallChangesNothing gets under this key, so nothing of the first
  // key's position carries over.
  EXPECT_EQ(BytesToHex(Process(cipher, plain, {10}, true)), "2dd76733f611ac6420e6");
}

// Each text operation is one call of the whole text: the same bytes as one Encrypt call from a
// fresh keystream, in Base64.
TEST(Rc4, TextOperationsUseOneCallEach) {
  const Bytes key = HexToBytes("618a63d2fb");
  const std::string text = "attack at dawn, then again at dusk";
  Rc4 cipher;
  cipher.Init(key.data(), 40);
  const std::string encrypted = cipher.EncryptText(text);
  // A separate object gives the one-call expectation, untouched by what EncryptText did to cipher.
  Rc4 one_call;
  one_call.Init(key.data(), 40);
  const Bytes expected = Process(one_call, ToBytes(text), {text.size()}, true);
  EXPECT_EQ(encrypted, Base64Encode(expected.data(), expected.size()));
  // EncryptText moved cipher's keystream; Reset puts it back at the start for DecryptText.
  cipher.Reset();
  EXPECT_EQ(cipher.DecryptText(encrypted), text);
}

}  // namespace
}  // namespace quillan
