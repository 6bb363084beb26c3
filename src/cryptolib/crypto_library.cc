/*
 * Builds the library record once, into one function-local static state. It combines the static
 * command texts, the algorithm and digest list texts, and the constant texts. The record, the
 * command descriptions and the constants hold raw pointers into strings and vectors owned by that
 * state, so these must stay unchanged while the record is in use. FinaliseLibrary frees only the
 * argument arrays and list texts and clears the kept callback. A later InitialiseLibrary rebuilds
 * everything. LibraryNotify stores the runtime callback atomically.
 */
#include "cryptolib/crypto_library.h"

#include <atomic>
#include <string>
#include <vector>

#include "cryptolib/command_entries.h"

namespace quillan::cryptolib {

namespace {

// Everything the record points to, built at initialisation.
struct LibraryState {
  // Set only after the record is complete; both InitialiseLibrary and FinaliseLibrary return early
  // based on it.
  bool initialised = false;
  // Every runtime's start-up hands over the same callback; runtimes on other threads read
  // it while a later one starts.
  std::atomic<runtime::RuntimeCallback> callback{nullptr};
  std::string algorithm_list;
  std::string digest_list;
  // Each string owns the composed description whose c_str() is stored in commands[i].description.
  std::string descriptions[kCommandCount];
  std::vector<ArgumentDescription> arguments[kCommandCount];
  CommandDescription commands[kCommandCount];
  runtime::CommandEntry entries[kCommandCount] = {};
  std::vector<ConstantText> constant_texts;
  std::vector<ConstantEntry> constants;
  runtime::LibraryRecord record;
};

// A local static, so the state is built on first use and lives until program exit.
LibraryState& State() {
  static LibraryState state;
  return state;
}

}  // namespace

void InitialiseLibrary() {
  LibraryState& s = State();
  if (s.initialised) return;
  s.algorithm_list = AlgorithmList();
  s.digest_list = DigestList();

  for (int i = 0; i < kCommandCount; ++i) {
    const CommandText& text = kCommandTexts[i];
    // Clearing matters when the library is initialised again after FinaliseLibrary.
    s.arguments[i].clear();
    for (int k = 0; k < text.argument_count; ++k) {
      const ArgumentText& a = text.arguments[k];
      ArgumentDescription d;
      d.name = a.name;
      d.explanation = a.explanation;
      d.tag = a.tag;
      d.flags = a.flags;
      s.arguments[i].push_back(d);
    }
  }

  // A separate loop: all argument vectors are complete before data() is taken, so push_back
  // reallocation cannot leave a stale pointer behind.
  for (int i = 0; i < kCommandCount; ++i) {
    const CommandText& text = kCommandTexts[i];
    std::string& description = s.descriptions[i];
    description = text.description;
    // The list text is appended to the description, so the description keeps its own copy after
    // FinaliseLibrary frees the list.
    if (text.list == DescriptionList::kAlgorithms) description += s.algorithm_list;
    if (text.list == DescriptionList::kDigests) description += s.digest_list;
    CommandDescription& c = s.commands[i];
    // Resetting restores the defaults, such as marker 3 and zero state flags.
    c = CommandDescription();
    c.name = text.name;
    c.english_name = text.english_name;
    c.description = description.c_str();
    c.category = text.category;
    c.result = text.result;
    c.argument_count = text.argument_count;
    c.arguments = s.arguments[i].data();
  }

  for (int i = 0; i < kCommandCount; ++i) s.entries[i] = kCommandEntries[i];

  // Name pointers point into constant_texts, so that vector must not be resized afterwards. The
  // explanation and text fields stay null.
  s.constant_texts = ConstantTexts();
  s.constants.assign(s.constant_texts.size(), ConstantEntry());
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    ConstantEntry& c = s.constants[i];
    c.name = s.constant_texts[i].name.c_str();
    c.english_name = s.constant_texts[i].english_name.c_str();
    c.value = s.constant_texts[i].value;
  }

  runtime::LibraryRecord& r = s.record;
  r = runtime::LibraryRecord();
  r.identifier = kLibraryTexts.identifier;
  r.version_major = 1;
  r.version_minor = 0;
  r.build = 3;
  r.first_version[0] = 3;
  r.second_version[0] = 3;
  r.display_name = kLibraryTexts.display_name;
  r.marker = 1;
  r.explanation = kLibraryTexts.description;
  r.state_flags = 0;
  r.descriptive[0] = kLibraryTexts.author;   // word 13
  r.descriptive[5] = kLibraryTexts.contact;  // word 18
  r.descriptive[7] = kLibraryTexts.remark;   // word 20
  r.category_count = kCategoryCount;
  r.categories = kCategoryTexts;
  r.command_count = kCommandCount;
  r.command_descriptions = s.commands;
  r.commands = s.entries;
  r.notify = LibraryNotify;
  r.constant_count = static_cast<std::int32_t>(s.constants.size());
  r.constants = s.constants.data();
  s.initialised = true;
}

void FinaliseLibrary() {
  LibraryState& s = State();
  if (!s.initialised) return;
  // The count is zeroed together with the pointer, so no reader walks a freed array. Swapping with
  // an empty vector releases the capacity, which clear alone would keep.
  for (int i = 0; i < kCommandCount; ++i) {
    s.commands[i].argument_count = 0;
    s.commands[i].arguments = nullptr;
    std::vector<ArgumentDescription>().swap(s.arguments[i]);
  }
  std::string().swap(s.algorithm_list);
  std::string().swap(s.digest_list);
  s.callback.store(nullptr);
  s.initialised = false;
}

bool LibraryInitialised() { return State().initialised; }

const runtime::LibraryRecord& GetLibraryRecord() { return State().record; }

// For the start-up code, arg1 carries the callback as an integer and is converted back to a
// function pointer.
std::int32_t LibraryNotify(std::int32_t code, std::intptr_t arg1, std::intptr_t /*arg2*/) {
  if (code == runtime::kNotifyStartup) {
    State().callback.store(reinterpret_cast<runtime::RuntimeCallback>(arg1));
    return 0;
  }
  return runtime::kNotifyUnknown;
}

runtime::RuntimeCallback KeptCallback() { return State().callback.load(); }

// After FinaliseLibrary this returns an empty text, because the list was swapped with an empty
// string.
const char* AlgorithmListText() { return State().algorithm_list.c_str(); }

const char* DigestListText() { return State().digest_list.c_str(); }

}  // namespace quillan::cryptolib
