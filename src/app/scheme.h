// The tool's encryption and decryption as the command-line front end, an embedder and the
// tests use it: byte strings in and out around the compiled routines, with the tool's
// handling of the strength mode (strengthened encryption trims spaces off text and password
// first).
#ifndef QUILLAN_APP_SCHEME_H_
#define QUILLAN_APP_SCHEME_H_

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillan::app {

// GBK text and password in, GBK result out; an empty result stands for the tool's empty
// result box. Safe to call from any number of threads at once (see scheme_session.h for
// where the routines run). Throws SchemeError when the routines cannot finish.
std::string Encrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened);
std::string Decrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened);

// Why the routines stopped. In the tool that would be the runtime's fatal error; here the
// caller gets it instead, and the process goes on.
class SchemeError : public std::runtime_error {
 public:
  enum class Kind {
    kOutOfMemory,   // the memory a value needed could not be had
    kTooLarge,      // a value would be larger than a runtime block can be (2 GiB)
    kRuntimeError,  // any other runtime error; report() holds its text
  };

  SchemeError(Kind kind, const std::string& what, std::string report = "")
      : std::runtime_error(what), kind_(kind), report_(std::move(report)) {}

  Kind kind() const { return kind_; }
  // The runtime's error report (GBK), empty for the first two kinds.
  const std::string& report() const { return report_; }

 private:
  Kind kind_;
  std::string report_;
};

}  // namespace quillan::app

#endif  // QUILLAN_APP_SCHEME_H_
