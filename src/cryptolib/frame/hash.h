// Hash: the base of every digest class. A digest is used as
// construct -> Init -> Update... -> Final (which also wipes) -> destroy.
#ifndef QUILLAN_CRYPTOLIB_FRAME_HASH_H_
#define QUILLAN_CRYPTOLIB_FRAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cryptolib/frame/byte_stream.h"
#include "cryptolib/frame/errors.h"

namespace quillan {

class Hash {
 public:
  Hash() = default;
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  // Concrete digest classes call their own Wipe in their destructor when still initialised
  // (a base destructor cannot reach the derived state).
  virtual ~Hash() = default;

  virtual std::int32_t Id() const = 0;
  virtual std::string_view Algorithm() const = 0;
  // Digest size in bits.
  virtual std::int32_t HashSize() const = 0;
  // Runs the class's stored messages (Init, UpdateText, Final) on a fresh object of the class
  // and compares whole digests; true only if all match. Leaves this object untouched.
  virtual bool KnownAnswerTest() const { return false; }

  // Starts a new message; sets the initialised flag.
  virtual void Init() = 0;
  // Feeds size bytes. Raises HashError "Hash not initialized" without Init.
  virtual void Update(const std::uint8_t* buffer, std::size_t size) = 0;
  // Writes HashSize() / 8 bytes to digest, then wipes the state and clears the flag.
  virtual void Final(std::uint8_t* digest) = 0;
  // Overwrites the state and clears the initialised flag.
  virtual void Wipe() { initialized_ = false; }

  // Feeds the bytes of a text (no terminator).
  void UpdateText(std::string_view text);
  // Feeds size bytes read from stream in 8192-byte chunks; returns the bytes read.
  std::uint64_t UpdateFromStream(ByteStream& stream, std::uint64_t size);

  bool Initialized() const { return initialized_; }

 protected:
  // Raises HashError "Hash not initialized" when the flag is clear.
  void CheckInitialized() const;

  bool initialized_ = false;
};

// A digest class: makes a fresh object of one Hash descendant.
using HashFactory = std::unique_ptr<Hash> (*)();

template <typename HashClass>
std::unique_ptr<Hash> MakeHash() {
  return std::make_unique<HashClass>();
}

}  // namespace quillan

#endif  // QUILLAN_CRYPTOLIB_FRAME_HASH_H_
