#include "app/scheme.h"

#include "app/commands.h"
#include "app/program.h"
#include "app/scheme_routines.h"
#include "runtime/values.h"

namespace quillan::app {

namespace {

// The texts of the two edit boxes as a read gives them: new runtime texts, null for empty.
struct Texts {
  Texts(std::string_view input_text, std::string_view password_text)
      : input(runtime::NewText(input_text)), password(runtime::NewText(password_text)) {}
  ~Texts() {
    FreeValue(input);
    FreeValue(password);
  }
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;

  // Trims both as strengthened encryption does, freeing the untrimmed texts.
  void Trim() {
    for (char** text : {&input, &password}) {
      char* trimmed =
          static_cast<char*>(Core(runtime::TrimSpaces, {TextArg(*text)}).AsPointer());
      FreeValue(*text);
      *text = trimmed;
    }
  }

  char* input;
  char* password;
};

std::string TakeText(char* text) {
  std::string result(runtime::TextView(text));
  FreeValue(text);
  return result;
}

}  // namespace

std::string Encrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened) {
  HeadlessProgram program;
  Texts texts(input, password);
  if (strengthened) {
    texts.Trim();
    return TakeText(EncryptStrengthened(texts.input, texts.password, algorithm));
  }
  return TakeText(EncryptNormal(texts.input, texts.password, algorithm));
}

std::string Decrypt(std::string_view input, std::string_view password, int algorithm,
                    bool strengthened) {
  HeadlessProgram program;
  Texts texts(input, password);
  if (strengthened) {
    return TakeText(DecryptStrengthened(texts.input, texts.password, algorithm));
  }
  return TakeText(DecryptNormal(texts.input, texts.password, algorithm));
}

}  // namespace quillan::app
