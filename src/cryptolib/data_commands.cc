// encodebin, decodebin, encodefile and decodefile.
#include <memory>
#include <string>

#include "algorithms/algorithm_table.h"
#include "algorithms/sha1.h"
#include "cryptolib/crypto_api.h"
#include "cryptolib/file_stream.h"
#include "platform/os/file_io.h"
#include "platform/os/paths.h"
#include "platform/os/replacement_file.h"

namespace quillan::cryptolib {

namespace {

// Cipher objects wipe themselves on destruction; this also covers the paths that leave
// through an exception.
std::unique_ptr<Cipher> KeyedCipher(int algorithm, std::string_view password) {
  // A null from MakeCipher (unknown algorithm) is handed back unkeyed, and every caller checks for
  // it before use. The key is derived from the password with SHA-1 as the hash.
  std::unique_ptr<Cipher> cipher = MakeCipher(algorithm);
  if (cipher != nullptr) cipher->InitFromPassword(password, MakeHash<Sha1>);
  return cipher;
}

// kEncrypt picks the stream direction at compile time. Every check, the pending output file and
// the result rules are shared by both directions.
template <bool kEncrypt>
bool ProcessFile(const std::string& source, const std::string& destination,
                 std::string_view password, int algorithm) noexcept {
  if (!os::Exists(source)) return false;
  if (FindCipher(algorithm) == nullptr) return false;
  try {
    FileByteStream in(os::OpenForReading(source));
    if (!in.is_open()) return false;
    // The cipher writes through pending's descriptor. Commit on the last line runs only after
    // every check below has passed.
    os::ReplacementFile pending(destination);
    if (pending.fd() < 0) return false;
    FileByteStream out(pending.fd());
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return false;
    // A Size failure returns 0 and marks in as failed, and the check after streaming turns that
    // into false.
    const std::uint64_t size = in.Size();
    const std::uint64_t total = kEncrypt ? cipher->EncryptStreamData(in, out, size)
                                         : cipher->DecryptStreamData(in, out, size);
    cipher->Wipe();
    if (in.failed() || out.failed()) return false;
    // GiveFinalMode needs the descriptor still open, so it runs before SyncAndClose, which sets it
    // to -1.
    if (!pending.GiveFinalMode(out.fd()) || !out.SyncAndClose()) return false;
    // An empty source still leaves an empty destination file, and answers false.
    return pending.Commit() && total != 0;
  } catch (...) {
    // Any exception, allocation failure included, ends as false, which keeps the noexcept promise.
    return false;
  }
}

}  // namespace

std::string EncodeBin(std::string_view data, std::string_view password, int algorithm) noexcept {
  // Empty input gives the same empty string as a failure does.
  if (data.empty() || FindCipher(algorithm) == nullptr) return "";
  try {
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return "";
    std::string text = cipher->EncryptText(data);
    // The key schedule is wiped as soon as the text is produced, rather than left to the
    // destructor.
    cipher->Wipe();
    return text;
  } catch (...) {
    return "";
  }
}

std::string DecodeBin(std::string_view text, std::string_view password, int algorithm) noexcept {
  if (text.empty() || FindCipher(algorithm) == nullptr) return "";
  try {
    std::unique_ptr<Cipher> cipher = KeyedCipher(algorithm, password);
    if (cipher == nullptr) return "";
    std::string data = cipher->DecryptText(text);
    cipher->Wipe();
    return data;
  } catch (...) {
    return "";
  }
}

bool EncodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept {
  return ProcessFile<true>(source, destination, password, algorithm);
}

bool DecodeFile(const std::string& source, const std::string& destination,
                std::string_view password, int algorithm) noexcept {
  return ProcessFile<false>(source, destination, password, algorithm);
}

}  // namespace quillan::cryptolib
