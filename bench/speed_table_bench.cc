// The speed table of the whole library in one run: every block cipher in ECB, CBC and 8-bit
// CFB (both directions), the digests and CRC-32, RC4, RSA's modular exponentiation, the
// number texts, Base64 and the tool's scheme, each beside the fastest of the peer libraries
// (Crypto++, Botan, OpenSSL, zlib, GMP) measured in the same run. Ours is driven only through
// the public interfaces (the cipher and digest classes from the table of algorithms, the
// crypto library's C++ API, app::Encrypt/Decrypt), so the table measures what callers get.
//
// After Google Benchmark's own output the table gives, per row, our speed, the best peer and
// its speed, and the ratio ours / best peer (above 1: ours is faster). Throughput is in MB/s
// (10^6 bytes) over 1 MiB buffers; the RSA and number rows count operations per second;
// "cpu s/run" is our processor time for one run (1 MiB, or one operation; for the scheme the
// whole process's, encryption and decryption of 1 MiB). With --benchmark_repetitions=N each
// figure is the median of the N runs.
// Crypto++ keeps MD4, MD5 and ARC4 in its Weak namespace, declared only on request.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1

#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <botan/hash.h>
#include <botan/stream_cipher.h>
#include <cryptopp/arc4.h>
#include <cryptopp/aes.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/crc.h>
#include <cryptopp/des.h>
#include <cryptopp/gost.h>
#include <cryptopp/idea.h>
#include <cryptopp/mars.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc2.h>
#include <cryptopp/rc5.h>
#include <cryptopp/rc6.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/serpent.h>
#include <cryptopp/sha.h>
#include <cryptopp/tea.h>
#include <cryptopp/tiger.h>
#include <cryptopp/twofish.h>
#include <gmp.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/algorithm_table.h"
#include "app/scheme.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/frame/block_cipher.h"

namespace quillan {
namespace {

constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::uint8_t kKey[32] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                   0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78,
                                   0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
constexpr std::uint8_t kIv[16] = {0x0f, 0x0e, 0x0d, 0x0c, 0x0b, 0x0a, 0x09, 0x08,
                                  0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00};

std::vector<std::uint8_t> PatternBytes(std::size_t n, std::uint32_t seed = 12345) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = seed;
  for (auto& byte : bytes) {
    x = x * 1103515245 + 12345;
    byte = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

using Body = std::function<void(benchmark::State&)>;

// Runs work once per iteration, counting bytes (or, when bytes is 0, one operation).
template <typename Work>
void Measure(benchmark::State& state, std::size_t bytes, Work&& work) {
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
  }
  if (bytes > 0) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  } else {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  }
}

// Registers row/side; side is "ours" or a peer's name.
benchmark::internal::Benchmark* Register(const std::string& row, const std::string& side,
                                         Body body) {
  return benchmark::RegisterBenchmark((row + "/" + side).c_str(), std::move(body));
}

// ---- Block ciphers --------------------------------------------------------------------------

enum class Op { kEcb, kCbcEncrypt, kCbcDecrypt, kCfb8Encrypt, kCfb8Decrypt };

constexpr std::pair<const char*, Op> kOps[] = {{"ECB", Op::kEcb},
                                               {"CBC-enc", Op::kCbcEncrypt},
                                               {"CBC-dec", Op::kCbcDecrypt},
                                               {"CFB8-enc", Op::kCfb8Encrypt},
                                               {"CFB8-dec", Op::kCfb8Decrypt}};

bool IsEncryption(Op op) { return op == Op::kEcb || op == Op::kCbcEncrypt || op == Op::kCfb8Encrypt; }

void OurBlockCipher(benchmark::State& state, int number, std::size_t key_bytes, Op op) {
  std::unique_ptr<Cipher> owner = MakeCipher(number);
  auto& cipher = dynamic_cast<BlockCipher&>(*owner);
  cipher.Init(kKey, static_cast<std::uint32_t>(key_bytes * 8), kIv);
  std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
  std::uint8_t* d = data.data();
  const std::size_t n = data.size();
  const std::size_t blocks = n / (cipher.BlockSize() / 8);
  Measure(state, n, [&] {
    switch (op) {
      case Op::kEcb: cipher.EncryptECBBlocks(d, d, blocks); break;
      case Op::kCbcEncrypt: cipher.EncryptCBC(d, d, n); break;
      case Op::kCbcDecrypt: cipher.DecryptCBC(d, d, n); break;
      case Op::kCfb8Encrypt: cipher.EncryptCFB8bit(d, d, n); break;
      case Op::kCfb8Decrypt: cipher.DecryptCFB8bit(d, d, n); break;
    }
    benchmark::DoNotOptimize(d);
  });
}

template <typename C>
void CryptoppBlockCipher(benchmark::State& state, std::size_t key_bytes, Op op) {
  std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
  std::unique_ptr<CryptoPP::StreamTransformation> mode;
  switch (op) {
    case Op::kEcb:
      mode = std::make_unique<typename CryptoPP::ECB_Mode<C>::Encryption>(kKey, key_bytes);
      break;
    case Op::kCbcEncrypt:
      mode = std::make_unique<typename CryptoPP::CBC_Mode<C>::Encryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCbcDecrypt:
      mode = std::make_unique<typename CryptoPP::CBC_Mode<C>::Decryption>(kKey, key_bytes, kIv);
      break;
    case Op::kCfb8Encrypt:
      mode = std::make_unique<typename CryptoPP::CFB_Mode<C>::Encryption>(kKey, key_bytes, kIv, 1);
      break;
    case Op::kCfb8Decrypt:
      mode = std::make_unique<typename CryptoPP::CFB_Mode<C>::Decryption>(kKey, key_bytes, kIv, 1);
      break;
  }
  Measure(state, data.size(), [&] {
    mode->ProcessData(data.data(), data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  });
}

using PeerBlockRun = std::function<void(benchmark::State&, std::size_t, Op)>;

template <typename C>
PeerBlockRun Cryptopp() {
  return [](benchmark::State& state, std::size_t key_bytes, Op op) {
    CryptoppBlockCipher<C>(state, key_bytes, op);
  };
}

// Botan's cipher by name: the block cipher itself for ECB, its CBC and CFB(8) modes.
bool BotanHas(const std::string& name) { return Botan::BlockCipher::create(name) != nullptr; }

void BotanBlockCipher(benchmark::State& state, const std::string& name, std::size_t key_bytes,
                      Op op) {
  std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
  if (op == Op::kEcb) {
    std::unique_ptr<Botan::BlockCipher> cipher = Botan::BlockCipher::create(name);
    cipher->set_key(kKey, key_bytes);
    const std::size_t blocks = data.size() / cipher->block_size();
    Measure(state, data.size(), [&] {
      cipher->encrypt_n(data.data(), data.data(), blocks);
      benchmark::DoNotOptimize(data.data());
    });
    return;
  }
  const bool cbc = op == Op::kCbcEncrypt || op == Op::kCbcDecrypt;
  std::unique_ptr<Botan::Cipher_Mode> mode = Botan::Cipher_Mode::create(
      name + (cbc ? "/CBC/NoPadding" : "/CFB(8)"),
      IsEncryption(op) ? Botan::ENCRYPTION : Botan::DECRYPTION);
  if (mode == nullptr) {
    state.SkipWithError("no such mode");
    return;
  }
  mode->set_key(kKey, key_bytes);
  mode->start(kIv, mode->default_nonce_length());
  Measure(state, data.size(), [&] {
    mode->process(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  });
}

// OpenSSL's cipher by name ("AES-128-CBC"), from the default or the legacy provider.
const EVP_CIPHER* OpensslCipher(const std::string& name) {
  static std::map<std::string, EVP_CIPHER*> fetched;
  auto [it, added] = fetched.try_emplace(name, nullptr);
  if (added) it->second = EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr);
  return it->second;
}

void OpensslBlockCipher(benchmark::State& state, const std::string& name, std::size_t key_bytes,
                        Op op) {
  std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
  std::vector<std::uint8_t> out(data.size() + 32);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(ctx, OpensslCipher(name), nullptr, nullptr, IsEncryption(op) ? 1 : 0,
                     nullptr);
  EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key_bytes));
  EVP_CipherInit_ex2(ctx, nullptr, kKey, kIv, -1, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  Measure(state, data.size(), [&] {
    int written = 0;
    EVP_CipherUpdate(ctx, out.data(), &written, data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(written);
  });
  EVP_CIPHER_CTX_free(ctx);
}

struct BlockCipherRow {
  const char* label;
  int number;
  std::size_t key_bytes;
  PeerBlockRun cryptopp;       // null: Crypto++ has no such cipher
  const char* botan;           // Botan's name, or null
  const char* openssl;         // OpenSSL's name without the mode ("AES-128"), or null
};

void RegisterBlockCiphers() {
  const BlockCipherRow rows[] = {
      {"AES-128", 16, 16, Cryptopp<CryptoPP::AES>(), "AES-128", "AES-128"},
      {"Blowfish", 1, 16, Cryptopp<CryptoPP::Blowfish>(), "Blowfish", "BF"},
      {"CAST-128", 2, 16, Cryptopp<CryptoPP::CAST128>(), "CAST-128", "CAST5"},
      {"CAST-256", 3, 16, Cryptopp<CryptoPP::CAST256>(), "CAST-256", nullptr},
      {"DES", 4, 8, Cryptopp<CryptoPP::DES>(), "DES", "DES"},
      {"3DES", 5, 24, Cryptopp<CryptoPP::DES_EDE3>(), "TripleDES", "DES-EDE3"},
      {"ICE", 6, 8, nullptr, nullptr, nullptr},
      {"ThinICE", 7, 8, nullptr, nullptr, nullptr},
      {"ICE2", 8, 16, nullptr, nullptr, nullptr},
      {"IDEA", 9, 16, Cryptopp<CryptoPP::IDEA>(), "IDEA", "IDEA"},
      {"MARS", 10, 16, Cryptopp<CryptoPP::MARS>(), nullptr, nullptr},
      {"MISTY1", 11, 16, nullptr, "MISTY1", nullptr},
      {"RC2", 12, 16, Cryptopp<CryptoPP::RC2>(), nullptr, "RC2"},
      {"RC5", 14, 16, Cryptopp<CryptoPP::RC5>(), nullptr, nullptr},
      {"RC6", 15, 16, Cryptopp<CryptoPP::RC6>(), nullptr, nullptr},
      {"Serpent", 17, 16, Cryptopp<CryptoPP::Serpent>(), "Serpent", nullptr},
      {"TEA", 18, 16, Cryptopp<CryptoPP::TEA>(), nullptr, nullptr},
      {"Twofish", 19, 16, Cryptopp<CryptoPP::Twofish>(), "Twofish", nullptr},
      {"GOST", 20, 32, Cryptopp<CryptoPP::GOST>(), "GOST-28147-89", nullptr},
  };
  static const char* const kOpensslModes[] = {"ECB", "CBC", "CBC", "CFB8", "CFB8"};
  for (const BlockCipherRow& r : rows) {
    const bool botan = r.botan != nullptr && BotanHas(r.botan);
    for (std::size_t i = 0; i < std::size(kOps); ++i) {
      const auto [op_name, op] = kOps[i];
      const std::string row = std::string(r.label) + "/" + op_name;
      const int number = r.number;
      const std::size_t key_bytes = r.key_bytes;
      Register(row, "ours", [=](benchmark::State& s) { OurBlockCipher(s, number, key_bytes, op); });
      if (r.cryptopp) {
        const PeerBlockRun peer = r.cryptopp;
        Register(row, "cryptopp", [=](benchmark::State& s) { peer(s, key_bytes, op); });
      }
      if (botan) {
        const std::string name = r.botan;
        Register(row, "botan",
                 [=](benchmark::State& s) { BotanBlockCipher(s, name, key_bytes, op); });
      }
      if (r.openssl != nullptr) {
        const std::string name = std::string(r.openssl) + "-" + kOpensslModes[i];
        if (OpensslCipher(name) != nullptr) {
          Register(row, "openssl",
                   [=](benchmark::State& s) { OpensslBlockCipher(s, name, key_bytes, op); });
        }
      }
    }
  }
}

// ---- Digests, CRC-32, RC4 -------------------------------------------------------------------

template <typename H>
Body CryptoppDigest() {
  return [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    H hash;
    std::vector<std::uint8_t> digest(hash.DigestSize());
    Measure(state, data.size(), [&] {
      hash.CalculateDigest(digest.data(), data.data(), data.size());
      benchmark::DoNotOptimize(digest.data());
    });
  };
}

Body BotanDigest(const std::string& name) {
  return [name](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create(name);
    std::vector<std::uint8_t> digest(hash->output_length());
    Measure(state, data.size(), [&] {
      hash->update(data.data(), data.size());
      hash->final(digest.data());
      benchmark::DoNotOptimize(digest.data());
    });
  };
}

Body OpensslDigest(EVP_MD* md) {
  return [md](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    unsigned char digest[EVP_MAX_MD_SIZE];
    Measure(state, data.size(), [&] {
      unsigned int length = 0;
      EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr);
      benchmark::DoNotOptimize(digest);
    });
  };
}

struct DigestRow {
  const char* label;
  int type;
  Body cryptopp;
  const char* botan;
  const char* openssl;
};

void RegisterDigests() {
  const DigestRow rows[] = {
      {"HAVAL", 21, nullptr, nullptr, nullptr},
      {"MD4", 22, CryptoppDigest<CryptoPP::Weak::MD4>(), "MD4", "MD4"},
      {"MD5", 23, CryptoppDigest<CryptoPP::Weak::MD5>(), "MD5", "MD5"},
      {"RIPEMD-128", 24, CryptoppDigest<CryptoPP::RIPEMD128>(), nullptr, nullptr},
      {"RIPEMD-160", 25, CryptoppDigest<CryptoPP::RIPEMD160>(), "RIPEMD-160", "RIPEMD160"},
      {"SHA-1", 26, CryptoppDigest<CryptoPP::SHA1>(), "SHA-1", "SHA1"},
      {"SHA-256", 27, CryptoppDigest<CryptoPP::SHA256>(), "SHA-256", "SHA256"},
      {"SHA-384", 28, CryptoppDigest<CryptoPP::SHA384>(), "SHA-384", "SHA384"},
      {"SHA-512", 29, CryptoppDigest<CryptoPP::SHA512>(), "SHA-512", "SHA512"},
      {"Tiger", 30, CryptoppDigest<CryptoPP::Tiger>(), "Tiger", nullptr},
  };
  for (const DigestRow& r : rows) {
    const std::string row = std::string("digest/") + r.label;
    const int type = r.type;
    Register(row, "ours", [type](benchmark::State& state) {
      const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
      std::unique_ptr<Hash> hash = MakeDigest(type);
      std::uint8_t digest[64];
      Measure(state, data.size(), [&] {
        hash->Init();
        hash->Update(data.data(), data.size());
        hash->Final(digest);
        benchmark::DoNotOptimize(digest);
      });
    });
    if (r.cryptopp) Register(row, "cryptopp", r.cryptopp);
    if (r.botan != nullptr && Botan::HashFunction::create(r.botan) != nullptr) {
      Register(row, "botan", BotanDigest(r.botan));
    }
    if (r.openssl != nullptr) {
      if (EVP_MD* md = EVP_MD_fetch(nullptr, r.openssl, nullptr)) {
        Register(row, "openssl", OpensslDigest(md));
      }
    }
  }

  const std::string crc = "digest/CRC-32";
  Register(crc, "ours", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    Measure(state, data.size(),
            [&] { benchmark::DoNotOptimize(cryptolib::HashBin(bytes, kCrc32DigestType)); });
  });
  Register(crc, "zlib", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    Measure(state, data.size(), [&] {
      benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
    });
  });
  Register(crc, "cryptopp", CryptoppDigest<CryptoPP::CRC32>());
  Register(crc, "botan", BotanDigest("CRC32"));
}

void RegisterRc4() {
  const std::string row = "RC4";
  Register(row, "ours", [](benchmark::State& state) {
    std::unique_ptr<Cipher> cipher = MakeCipher(13);
    cipher->Init(kKey, 128);
    std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    Measure(state, data.size(), [&] {
      cipher->Encrypt(data.data(), data.data(), data.size());
      benchmark::DoNotOptimize(data.data());
    });
  });
  Register(row, "cryptopp", [](benchmark::State& state) {
    CryptoPP::Weak::ARC4 cipher(kKey, 16);
    std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    Measure(state, data.size(), [&] {
      cipher.ProcessData(data.data(), data.data(), data.size());
      benchmark::DoNotOptimize(data.data());
    });
  });
  if (Botan::StreamCipher::create("RC4") != nullptr) {
    Register(row, "botan", [](benchmark::State& state) {
      std::unique_ptr<Botan::StreamCipher> cipher = Botan::StreamCipher::create("RC4");
      cipher->set_key(kKey, 16);
      std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
      Measure(state, data.size(), [&] {
        cipher->cipher1(data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
      });
    });
  }
  if (OpensslCipher("RC4") != nullptr) {
    Register(row, "openssl", [](benchmark::State& state) {
      // In place, as the others run.
      std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
      EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
      EVP_CipherInit_ex2(ctx, OpensslCipher("RC4"), kKey, nullptr, 1, nullptr);
      Measure(state, data.size(), [&] {
        int written = 0;
        EVP_CipherUpdate(ctx, data.data(), &written, data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(data.data());
      });
      EVP_CIPHER_CTX_free(ctx);
    });
  }
}

// ---- RSA, number texts, Base64 ---------------------------------------------------------------

// An odd modulus of exactly bits bits and an exponent of the same length below it, in hex.
std::pair<std::string, std::string> ExponentAndModulus(int bits) {
  std::mt19937 random(static_cast<std::uint32_t>(bits));
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string n(static_cast<std::size_t>(bits / 4), '0');
  std::string d(n.size(), '0');
  for (char& c : n) c = kHex[random() % 16];
  for (char& c : d) c = kHex[random() % 16];
  n.front() = kHex[8 + random() % 8];
  n.back() = kHex[2 * (random() % 8) + 1];
  d.front() = '7';
  return {d, n};
}

void RegisterRsa() {
  for (const int bits : {1024, 2048, 4096}) {
    const std::string row = "RSA-modexp/" + std::to_string(bits);
    Register(row, "ours", [bits](benchmark::State& state) {
      const auto [d, n] = ExponentAndModulus(bits);
      Measure(state, 0, [&] { benchmark::DoNotOptimize(cryptolib::RsaSign("message", d, n)); });
    });
    // The same work with OpenSSL: digest, hex in, BN_mod_exp_mont, hex out.
    Register(row, "openssl", [bits](benchmark::State& state) {
      const auto [d_hex, n_hex] = ExponentAndModulus(bits);
      BN_CTX* ctx = BN_CTX_new();
      Measure(state, 0, [&] {
        unsigned char digest[MD5_DIGEST_LENGTH];
        EVP_Digest("message", 7, digest, nullptr, EVP_md5(), nullptr);
        BIGNUM* m = BN_bin2bn(digest, sizeof(digest), nullptr);
        BIGNUM* d = nullptr;
        BIGNUM* n = nullptr;
        BN_hex2bn(&d, d_hex.c_str());
        BN_hex2bn(&n, n_hex.c_str());
        BIGNUM* s = BN_new();
        BN_mod_exp_mont(s, m, d, n, ctx, nullptr);
        char* text = BN_bn2hex(s);
        benchmark::DoNotOptimize(text);
        OPENSSL_free(text);
        BN_free(s);
        BN_clear_free(d);
        BN_free(n);
        BN_free(m);
      });
      BN_CTX_free(ctx);
    });
  }
}

std::string Decimal10000() {
  std::mt19937 random(7);
  std::string digits = "1";
  while (digits.size() < 10000) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

std::string GmpConvert(const std::string& text, int from_base, int to_base) {
  mpz_t value;
  mpz_init(value);
  mpz_set_str(value, text.c_str(), from_base);
  std::string out(mpz_sizeinbase(value, to_base < 0 ? -to_base : to_base) + 2, '\0');
  mpz_get_str(out.data(), to_base, value);
  mpz_clear(value);
  return out;
}

void RegisterNumberTexts() {
  Register("numbers-10000/dec->hex", "ours", [](benchmark::State& state) {
    const std::string decimal = Decimal10000();
    Measure(state, 0, [&] { benchmark::DoNotOptimize(cryptolib::Int2Hex(decimal)); });
  });
  Register("numbers-10000/dec->hex", "gmp", [](benchmark::State& state) {
    const std::string decimal = Decimal10000();
    Measure(state, 0, [&] { benchmark::DoNotOptimize(GmpConvert(decimal, 10, -16)); });
  });
  Register("numbers-10000/hex->dec", "ours", [](benchmark::State& state) {
    const std::string hex = cryptolib::Int2Hex(Decimal10000());
    Measure(state, 0, [&] { benchmark::DoNotOptimize(cryptolib::Hex2Int(hex)); });
  });
  Register("numbers-10000/hex->dec", "gmp", [](benchmark::State& state) {
    const std::string hex = cryptolib::Int2Hex(Decimal10000());
    Measure(state, 0, [&] { benchmark::DoNotOptimize(GmpConvert(hex, 16, 10)); });
  });
}

void RegisterBase64() {
  Register("Base64/encode", "ours", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    Measure(state, data.size(), [&] { benchmark::DoNotOptimize(cryptolib::Base64Encode(bytes)); });
  });
  Register("Base64/encode", "openssl", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    std::vector<unsigned char> out(data.size() / 3 * 4 + 8);
    Measure(state, data.size(), [&] {
      benchmark::DoNotOptimize(
          EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size())));
    });
  });
  Register("Base64/decode", "ours", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    const std::string text = cryptolib::Base64Encode(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    Measure(state, data.size(), [&] { benchmark::DoNotOptimize(cryptolib::Base64Decode(text)); });
  });
  Register("Base64/decode", "openssl", [](benchmark::State& state) {
    const std::vector<std::uint8_t> data = PatternBytes(kBufferBytes);
    const std::string text = cryptolib::Base64Encode(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    std::vector<unsigned char> out(text.size() / 4 * 3 + 8);
    Measure(state, data.size(), [&] {
      benchmark::DoNotOptimize(EVP_DecodeBlock(
          out.data(), reinterpret_cast<const unsigned char*>(text.data()),
          static_cast<int>(text.size())));
    });
  });
}

// ---- The tool's scheme -----------------------------------------------------------------------

// 1 MiB of GBK text, ASCII and Chinese characters mixed.
std::string SchemeText() {
  static const char kPattern[] = "Quillan \xD6\xD0\xCE\xC4 text, ";
  std::string text;
  while (text.size() < kBufferBytes) text.append(kPattern);
  text.resize(kBufferBytes);
  return text;
}

void RegisterScheme() {
  for (const bool strengthened : {false, true}) {
    const std::string row = strengthened ? "scheme/strengthened" : "scheme/normal";
    Register(row, "ours", [strengthened](benchmark::State& state) {
      const std::string text = SchemeText();
      Measure(state, text.size(), [&] {
        const std::string ciphertext = app::Encrypt(text, "password", 16, strengthened);
        benchmark::DoNotOptimize(app::Decrypt(ciphertext, "password", 16, strengthened));
      });
    })
        // The routines run on the scheme runtime's own thread: the whole process's processor
        // time is what they take.
        ->MeasureProcessCPUTime();
  }
}

// ---- The table -------------------------------------------------------------------------------

// Collects every run's figure by row and side, and prints one line per row at the end: ours,
// the best peer, the ratio. A row's figure is the median of its repetitions.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      for (const std::string suffix : {"/process_time", "/real_time"}) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
          name.resize(name.size() - suffix.size());
        }
      }
      const std::size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      const std::string row = name.substr(0, slash);
      const std::string side = name.substr(slash + 1);
      double value = 0;
      bool per_operation = false;
      if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end()) {
        value = it->second.value / 1e6;
      } else if (auto items = run.counters.find("items_per_second");
                 items != run.counters.end()) {
        value = items->second.value;
        per_operation = true;
      } else {
        continue;
      }
      if (rows_.find(row) == rows_.end()) order_.push_back(row);
      Row& entry = rows_[row];
      entry.per_operation = per_operation;
      entry.sides[side].push_back(value);
      if (side == "ours" && run.iterations > 0) {
        entry.seconds_per_run.push_back(run.GetAdjustedCPUTime() /
                                        benchmark::GetTimeUnitMultiplier(run.time_unit));
      }
    }
  }

  void PrintTable() const {
    std::size_t width = 9;
    for (const std::string& row : order_) width = std::max(width, row.size());
    const int w = static_cast<int>(width);
    std::printf("\n%-*s %6s %12s %10s %-9s %12s %8s\n", w, "operation", "unit", "ours",
                "cpu s/run", "best peer", "peer", "ratio");
    for (const std::string& row : order_) {
      const Row& entry = rows_.at(row);
      const char* unit = entry.per_operation ? "op/s" : "MB/s";
      const auto ours = entry.sides.find("ours");
      if (ours == entry.sides.end()) continue;
      const double our_value = Median(ours->second);
      const double seconds = Median(entry.seconds_per_run);
      std::string best_name;
      double best = 0;
      for (const auto& [side, values] : entry.sides) {
        if (side == "ours") continue;
        const double v = Median(values);
        if (v > best) {
          best = v;
          best_name = side;
        }
      }
      if (best_name.empty()) {
        std::printf("%-*s %6s %12.1f %10.4f %-9s %12s %8s\n", w, row.c_str(), unit, our_value,
                    seconds, "-", "-", "-");
      } else {
        // The ratio is ours over the best peer, so above 1 means ours is faster; for example 900
        // MB/s against 600 MB/s prints 1.50.
        std::printf("%-*s %6s %12.1f %10.4f %-9s %12.1f %8.2f\n", w, row.c_str(), unit,
                    our_value, seconds, best_name.c_str(), best, our_value / best);
      }
    }
  }

 private:
  // One summary line's data: per_operation picks the unit, sides maps "ours" and each peer name to
  // its figures, and seconds_per_run holds only our side's processor time.
  struct Row {
    bool per_operation = false;
    std::map<std::string, std::vector<double>> sides;
    std::vector<double> seconds_per_run;
  };

  // For an even count this takes the upper of the two middle values, for example 3 for {1, 2, 3,
  // 4}. None gives 0.
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  // order_ keeps rows in the order their first run was reported; rows_ looks them up by name.
  std::vector<std::string> order_;
  std::map<std::string, Row> rows_;
};

}  // namespace
}  // namespace quillan

// The legacy and default providers are loaded before any registration, because registration asks
// OpenSSL which ciphers and digests exist. Once a provider is loaded explicitly, OpenSSL no longer
// loads the default one by itself, so both are loaded here.
int main(int argc, char** argv) {
  using namespace quillan;
  // The legacy provider holds OpenSSL's DES, Blowfish, CAST5, IDEA, RC2, RC4 and MD4.
  OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER_load(nullptr, "default");
  // Each Register call appends to Google Benchmark's list, and the runs follow this order. The
  // reporter's rows therefore appear in this order too.
  RegisterBlockCiphers();
  RegisterDigests();
  RegisterRc4();
  RegisterRsa();
  RegisterNumberTexts();
  RegisterBase64();
  RegisterScheme();
  // Initialize comes after registration and consumes the framework's own flags, such as
  // --benchmark_filter and --benchmark_repetitions. Any argument left over is reported and ends
  // the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The table is printed once, after every run has reached the reporter.
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
