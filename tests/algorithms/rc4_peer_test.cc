// RC4 against Crypto++'s ARC4: random keys of every length and random messages, whole, in
// place at odd offsets and in pieces of one message, and the text operations. Linux only.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "algorithms/rc4.h"
#include "cryptolib/frame/base64.h"
#include "support/vector_file.h"

namespace quillan {
namespace {

using namespace quillan::testing;

// Runs in through Encrypt (or Decrypt) in calls of the given sizes.
Bytes Process(Rc4& cipher, const Bytes& in, const std::vector<std::size_t>& sizes,
              bool encrypt) {
  Bytes out(in.size());
  std::size_t pos = 0;
  for (const std::size_t n : sizes) {
    if (encrypt) {
      cipher.Encrypt(in.data() + pos, out.data() + pos, n);
    } else {
      cipher.Decrypt(in.data() + pos, out.data() + pos, n);
    }
    pos += n;
  }
  EXPECT_EQ(pos, in.size());
  return out;
}

Bytes PeerKeystreamXor(const Bytes& key, const Bytes& in) {
  CryptoPP::Weak::ARC4 peer(key.data(), key.size());
  Bytes out(in.size());
  peer.ProcessData(out.data(), in.data(), in.size());
  return out;
}

TEST(Rc4Peer, TextOperationsAgreeWithCryptopp) {
  const Bytes key = HexToBytes("618a63d2fb");
  const std::string text = "attack at dawn, then again at dusk";
  Rc4 cipher;
  cipher.Init(key.data(), 40);
  const std::string encrypted = cipher.EncryptText(text);
  const Bytes expected = PeerKeystreamXor(key, ToBytes(text));
  EXPECT_EQ(encrypted, Base64Encode(expected.data(), expected.size()));
  cipher.Reset();
  EXPECT_EQ(cipher.DecryptText(encrypted), text);
}

TEST(Rc4Peer, RandomKeysAndMessagesAgreeWithCryptopp) {
  std::mt19937 rng(11);
  Rc4 cipher;
  for (int round = 0; round < 200; ++round) {
    // Every key length from 1 to 256 bytes turns up, the extremes included.
    const std::size_t key_length = round < 2 ? (round == 0 ? 1 : 256) : 1 + rng() % 256;
    Bytes key(key_length);
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    Bytes plain(rng() % 3000);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    SCOPED_TRACE("key length " + std::to_string(key_length));
    cipher.Init(key.data(), static_cast<std::uint32_t>(key_length * 8));
    const Bytes out = Process(cipher, plain, {plain.size()}, true);
    EXPECT_EQ(BytesToHex(out), BytesToHex(PeerKeystreamXor(key, plain)));
    cipher.Reset();
    EXPECT_EQ(Process(cipher, out, {out.size()}, false), plain);
    // In place at an odd offset: the keystream is XORed eight bytes at a time.
    const std::size_t offset = 1 + rng() % 7;
    Bytes shifted(offset + plain.size());
    std::copy(plain.begin(), plain.end(), shifted.begin() + static_cast<std::ptrdiff_t>(offset));
    cipher.Reset();
    cipher.Encrypt(shifted.data() + offset, shifted.data() + offset, plain.size());
    EXPECT_EQ(BytesToHex(Bytes(shifted.begin() + static_cast<std::ptrdiff_t>(offset),
                               shifted.end())),
              BytesToHex(out));
  }
}

TEST(Rc4Peer, PiecesOfOneMessageGiveThePlainKeystream) {
  std::mt19937 rng(12);
  Rc4 cipher;
  for (int round = 0; round < 100; ++round) {
    Bytes key(1 + rng() % 256);
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    Bytes plain(rng() % 5000);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    cipher.Init(key.data(), static_cast<std::uint32_t>(key.size() * 8));
    // Pieces of every small size (empty ones included) and long ones that cross i = 255.
    Bytes out(plain.size());
    Rc4::StreamPosition position;
    for (std::size_t pos = 0; pos < plain.size();) {
      const std::size_t n = std::min<std::size_t>(plain.size() - pos, round % 2 ? rng() % 20
                                                                                : rng() % 700);
      cipher.CryptPiece(position, plain.data() + pos, out.data() + pos, n);
      pos += n;
    }
    ASSERT_EQ(BytesToHex(out), BytesToHex(PeerKeystreamXor(key, plain))) << "round " << round;
    // The whole-message calls still start from the positions of a fresh message.
    cipher.Reset();
    EXPECT_EQ(Process(cipher, out, {out.size()}, false), plain);
  }
}

}  // namespace
}  // namespace quillan
