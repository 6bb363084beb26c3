// The tool's encryption and decryption as the command-line front end and the tests use it:
// byte strings in and out around the compiled routines, with the tool's handling of the
// strength mode (strengthened encryption trims spaces off text and password first).
#ifndef QUILLAN_APP_SCHEME_H_
#define QUILLAN_APP_SCHEME_H_

#include <string>
#include <string_view>

namespace quillan::app {

// GBK text and password in, GBK result out. Each call runs inside a runtime of this program
// that it brings up without a window and shuts down again (see program.h); an empty result
// stands for the tool's empty result box.
std::string Encrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened);
std::string Decrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened);

}  // namespace quillan::app

#endif  // QUILLAN_APP_SCHEME_H_
