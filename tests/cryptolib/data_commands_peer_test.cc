// encodebin against 8-bit CFB of Crypto++'s Blowfish and DES, keyed with Crypto++'s SHA-1 of
// the password. Linux only.
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cryptolib/crypto_api.h"
#include "cryptolib/frame/base64.h"

namespace quillan::cryptolib {
namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// 8-bit CFB with IV = E_K(0^b) and K = the SHA-1 digest cut to key_bytes, by Crypto++.
template <typename CipherClass>
std::string OracleEncodeBin(const std::string& data, const std::string& password,
                            std::size_t key_bytes) {
  CryptoPP::byte digest[20];
  CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(password.data()),
                                   password.size());
  typename CipherClass::Encryption ecb(digest, key_bytes);
  CryptoPP::byte iv[CipherClass::BLOCKSIZE] = {};
  ecb.ProcessBlock(iv);
  typename CryptoPP::CFB_Mode<CipherClass>::Encryption cfb;
  const CryptoPP::ConstByteArrayParameter iv_parameter(static_cast<const CryptoPP::byte*>(iv),
                                                       sizeof(iv));
  cfb.SetKey(digest, key_bytes,
             CryptoPP::MakeParameters(CryptoPP::Name::IV(), iv_parameter)(
                 CryptoPP::Name::FeedbackSize(), 1));
  std::string out(data.size(), '\0');
  cfb.ProcessData(reinterpret_cast<CryptoPP::byte*>(out.data()),
                  reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
  return quillan::Base64Encode(out);
}

TEST(EncodeBin, MatchesCfb8OfPeerLibrary) {
  const std::string data = RandomBytes(100, 1);
  EXPECT_EQ(EncodeBin(data, "secret", 1), OracleEncodeBin<CryptoPP::Blowfish>(data, "secret", 20));
  EXPECT_EQ(EncodeBin(data, "secret", 4), OracleEncodeBin<CryptoPP::DES>(data, "secret", 8));
  // An empty password is valid: the key is the digest of zero bytes.
  EXPECT_EQ(EncodeBin(data, "", 1), OracleEncodeBin<CryptoPP::Blowfish>(data, "", 20));
}

}  // namespace
}  // namespace quillan::cryptolib
