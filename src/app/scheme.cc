#include "app/scheme.h"

#include "algorithms/algorithm_table.h"
#include "app/commands.h"
#include "app/scheme_routines.h"
#include "app/scheme_session.h"
#include "runtime/values.h"

namespace quillan::app {

namespace {

// The texts of the two edit boxes as a read gives them: new runtime texts, null for empty.
// The password's block is wiped when it is freed, as every heap block is.
struct Texts {
  Texts(std::string_view input_text, std::string_view password_text)
      : input(runtime::NewText(input_text)), password(runtime::NewText(password_text)) {}

  // Trims both as strengthened encryption does, freeing the untrimmed texts.
  void Trim() {
    for (Owned* text : {&input, &password}) {
      text->reset(Core(runtime::TrimSpaces, {TextArg(text->text())}).AsPointer());
    }
  }

  Owned input;
  Owned password;
};

std::string TakeText(char* text) {
  Owned owned(text);
  return std::string(runtime::TextView(text));
}

// Encryption of a text with a password and an algorithm always has a result. An empty one
// means the crypto library failed inside, which it answers with an empty result rather than
// an error: that can only be memory running out.
std::string Checked(std::string ciphertext, const Texts& texts, int algorithm) {
  const bool has_result = texts.input.get() != nullptr && texts.password.get() != nullptr &&
                          FindCipher(algorithm) != nullptr;
  if (has_result && ciphertext.empty()) {
    throw SchemeError(SchemeError::Kind::kOutOfMemory,
                      "out of memory: the crypto library gave no ciphertext");
  }
  return ciphertext;
}

}  // namespace

std::string Encrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened) {
  return RunInSchemeRuntime([&] {
    Texts texts(input, password);
    if (strengthened) {
      texts.Trim();
      return Checked(
          TakeText(EncryptStrengthened(texts.input.text(), texts.password.text(), algorithm)),
          texts, algorithm);
    }
    return Checked(TakeText(EncryptNormal(texts.input.text(), texts.password.text(), algorithm)),
                   texts, algorithm);
  });
}

std::string Decrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened) {
  return RunInSchemeRuntime([&] {
    Texts texts(input, password);
    if (strengthened) {
      return TakeText(DecryptStrengthened(texts.input.text(), texts.password.text(), algorithm));
    }
    return TakeText(DecryptNormal(texts.input.text(), texts.password.text(), algorithm));
  });
}

}  // namespace quillan::app
