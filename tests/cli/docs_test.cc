// The manual pages and the bash completion against what the programs say and take: every
// text of --help is in the manual page, and what the completion offers is what the parser
// accepts (the completion run by bash itself, as a shell runs it on Tab).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "algorithms/algorithm_table.h"
#include "app/tool_usage.h"
#include "cli/bash_completion.h"
#include "cli/command_table.h"
#include "cli/help_text.h"
#include "cli/manual_page.h"
#include "cli/names.h"
#include "cli/options.h"
#include "quillan_version.h"

namespace quillan::cli {
namespace {

// Collapses each run of spaces, line feeds and tabs into one space and drops them at both ends, so
// "  a\n\tb " gives "a b": the leading spaces are skipped while out is empty, the tab is skipped
// after the space from the line feed, and the trailing space is popped.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains from, such
  // as "\\e" becoming "\\", is never matched again and cannot loop.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The words a reader sees of a page, one space between them: requests dropped (the titles of
// sections kept), font changes and escapes undone.
std::string PageText(const std::string& page) {
  std::istringstream lines(page);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    // Section and subsection titles keep their words without the request and its quotes; every
    // other line that starts with a dot is a request and is dropped.
    if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0) {
      line = line.substr(4);
      ReplaceAll(line, "\"", "");
    } else if (!line.empty() && line[0] == '.') {
      continue;
    }
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\&"}) ReplaceAll(line, font, "");
    ReplaceAll(line, "\\-", "-");
    // "\e" is undone after "\-", so a written backslash followed by a hyphen stays a backslash and
    // a hyphen rather than turning into a bare hyphen.
    ReplaceAll(line, "\\e", "\\");
    text += line + "\n";
  }
  // Squeezing here matches the spacing of the squeezed help pieces, so the line breaks that roff
  // and the help text place differently do not matter.
  return Squeezed(text);
}

// What a help text says, in pieces that each must appear whole in the manual page: every
// synopsis line; every term of a two-column list and its text (with the lines it continues
// on); every line of a paragraph. Headings ("Options:") are left out.
std::vector<std::string> HelpPieces(const std::string& help) {
  std::vector<std::string> pieces;
  std::istringstream lines(help);
  bool in_usage = false;
  bool can_continue = false;
  for (std::string line; std::getline(lines, line);) {
    // find_first_not_of gives npos on a line of only spaces; clamping it to the size makes indent
    // == size mean a blank line, which ends a synopsis and any continuation.
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    if (indent == line.size()) {
      in_usage = can_continue = false;
      continue;
    }
    // The first synopsis line loses its "usage: " prefix (seven characters), and the lines
    // indented at least that far under it are further synopses.
    if (line.rfind("usage: ", 0) == 0 || (in_usage && indent >= 7)) {
      pieces.push_back(line.substr(line.rfind("usage: ", 0) == 0 ? 7 : indent));
      in_usage = true;
      continue;
    }
    const std::string content = line.substr(indent);
    // A heading is unindented, ends in a colon and has fewer than two spaces, so "Options:" is
    // dropped while a sentence ending in a colon is kept.
    if (indent == 0 && content.back() == ':' && std::count(content.begin(), content.end(), ' ') < 2) {
      continue;
    }
    // A line indented past two columns after an indented entry carries on that entry's text, so it
    // is joined to the last piece rather than becoming a piece of its own.
    if (indent > 2 && can_continue) {
      pieces.back() += " " + content;
      continue;
    }
    // Two spaces divide a term from its text: "-a, --algorithm NAME  the cipher" gives "-a,
    // --algorithm NAME" and "the cipher" as separate pieces.
    const std::size_t gap = content.find("  ");
    if (gap != std::string::npos) {
      pieces.push_back(content.substr(0, gap));
      pieces.push_back(content.substr(content.find_first_not_of(' ', gap)));
    } else {
      pieces.push_back(content);
    }
    // Only an indented entry can be continued; the lines of an unindented paragraph each stay a
    // piece of their own.
    can_continue = indent > 0;
  }
  for (std::string& piece : pieces) piece = Squeezed(piece);
  return pieces;
}

void ExpectPageHoldsHelp(const std::string& page, const std::string& help) {
  const std::string text = PageText(page);
  const std::vector<std::string> pieces = HelpPieces(help);
  // Requiring more than three pieces keeps a help text that parses to nothing from passing without
  // checking anything.
  EXPECT_GT(pieces.size(), 3u);
  for (const std::string& piece : pieces) {
    EXPECT_NE(text.find(piece), std::string::npos) << "not in the manual page: " << piece;
  }
}

TEST(ManualPage, HoldsTheProgramsHelpAndEveryCommandsHelp) {
  const std::string page = CliManualPage();
  ExpectPageHoldsHelp(page, HelpText(""));
  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(std::string(command.name));
    ExpectPageHoldsHelp(page, HelpText(command.name));
  }
  ExpectPageHoldsHelp(ToolManualPage(), app::ToolHelp());
}

TEST(ManualPage, HasTheSectionsAReaderLooksFor) {
  const std::string cli_page = PageText(CliManualPage());
  for (const char* part : {"NAME quillan-cli - ", "SYNOPSIS", "DESCRIPTION", "COMMANDS",
                           "OPTIONS", "EXIT STATUS", "ENVIRONMENT QUILLAN_PASSWORD",
                           "TMPDIR", "EXAMPLES", "SEE ALSO quillan(1)", "--newlines",
                           "Line breaks"}) {
    EXPECT_NE(cli_page.find(part), std::string::npos) << part;
  }
  // Each exit code's term must be followed by its text, with one space between them after
  // squeezing.
  for (const Term& code : ExitCodes()) {
    EXPECT_NE(cli_page.find(std::string(code.term) + " " + std::string(code.text)),
              std::string::npos);
  }
  const std::string tool_page = PageText(ToolManualPage());
  for (const char* part : {"NAME quillan - ", "EXIT STATUS", "SEE ALSO quillan-cli(1)"}) {
    EXPECT_NE(tool_page.find(part), std::string::npos) << part;
  }
  for (const std::string& page : {CliManualPage(), ToolManualPage()}) {
    // Both pages must carry the version in quotes; the loop below then requires every hyphen to be
    // written as "\-".
    EXPECT_NE(page.find("\"Quillan " + std::string(kVersion) + "\""), std::string::npos);
    // Options typed from the page must work: no hyphen that roff would set as a hyphen.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
      // The title line is exempt from the hyphen check.
      if (line.rfind(".TH", 0) == 0) continue;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '-') {
          // The i > 0 test makes a hyphen at the start of a line fail, since nothing precedes it.
          EXPECT_TRUE(i > 0 && line[i - 1] == '\\') << line;
        }
      }
    }
  }
}

TEST(ManualPage, RoffTextIsTakenLiterally) {
  // Hyphens become "\-" and backslashes "\e"; a dot or apostrophe that starts a line gets "\&" so
  // roff does not read it as a request, while a dot inside a line is left as it is.
  EXPECT_EQ(RoffText("--strong"), "\\-\\-strong");
  EXPECT_EQ(RoffText("a\\b"), "a\\eb");
  EXPECT_EQ(RoffText(".starts like a request\n'and so does this"),
            "\\&.starts like a request\n\\&'and so does this");
  EXPECT_EQ(RoffText("not. here"), "not. here");
}

TEST(HelpText, FitsATerminalOf80Columns) {
  std::vector<std::string> helps = {HelpText(""), app::ToolHelp()};
  for (const CommandSpec& command : Commands()) helps.push_back(HelpText(command.name));
  for (const std::string& help : helps) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      // A synopsis and an example stay on one line, to be copied whole.
      if (line.rfind("usage: ", 0) == 0 || line.rfind("    quillan-cli", 0) == 0) continue;
      EXPECT_LE(line.size(), kHelpWidth) << line;
      // Only printable ASCII, tab and line feed may appear; find_first_not_of returns npos when
      // every character is in that set.
      EXPECT_EQ(line.find_first_not_of("\n\t !\"#$%&'()*+,-./0123456789:;<=>?@"
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                       "abcdefghijklmnopqrstuvwxyz{|}~"),
                std::string::npos)
          << "ASCII, as every terminal shows it: " << line;
    }
  }
}

// The completion, sourced by bash and called as bash calls it on Tab.
class Completion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The script and the file directory are made once for the suite and held through static
    // pointers; the two files give the file name cases something to complete.
    script_ = new std::string(::testing::TempDir() + "quillan_completion_" +
                              std::to_string(getpid()) + ".bash");
    std::ofstream(*script_, std::ios::binary) << BashCompletion();
    files_ = new std::string(::testing::TempDir() + "quillan_completion_files_" +
                             std::to_string(getpid()));
    mkdir(files_->c_str(), 0700);
    std::ofstream(*files_ + "/first.txt") << "x";
    std::ofstream(*files_ + "/second.txt") << "y";
  }
  static void TearDownTestSuite() {
    std::remove(script_->c_str());
    std::remove((*files_ + "/first.txt").c_str());
    std::remove((*files_ + "/second.txt").c_str());
    rmdir(files_->c_str());
    delete script_;
    delete files_;
  }

  static std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    // Wraps a word in single quotes for bash, writing each embedded quote as '\'', so it's becomes
    // 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  // What the completion offers for the command line words, the last being the word under
  // the cursor.
  static std::set<std::string> Offered(const std::vector<std::string>& words) {
    // The exit codes 3, 4 and 5 tell apart a script that did not source, a completion that was not
    // registered for quillan-cli, and a completion function that failed.
    std::string program = "source " + Quoted(*script_) + " || exit 3\nCOMP_WORDS=(";
    for (const std::string& word : words) program += Quoted(word) + " ";
    // COMP_CWORD points at the last word; the function is called with the command name, the
    // current word and the previous word, as bash passes them.
    program += ")\nCOMP_CWORD=" + std::to_string(words.size() - 1) +
               "\nCOMP_LINE=\"${COMP_WORDS[*]}\"\nCOMP_POINT=${#COMP_LINE}\n"
               "complete -p quillan-cli >/dev/null || exit 4\n"
               "_quillan_cli quillan-cli \"${COMP_WORDS[COMP_CWORD]}\" "
               "\"${COMP_WORDS[COMP_CWORD-1]}\" || exit 5\n"
               "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const std::string path = *script_ + ".run";
    std::ofstream(path, std::ios::binary) << program;
    FILE* bash = popen(("bash --norc --noprofile " + Quoted(path)).c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof(buffer), bash)) > 0;) output.append(buffer, n);
    const int status = pclose(bash);
    std::remove(path.c_str());
    // A nonzero exit from bash marks which step failed, through the codes set above.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Empty lines are dropped, and a set makes the comparison ignore order and duplicates.
    std::set<std::string> offered;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) offered.insert(line);
    }
    return offered;
  }

  static std::string* script_;
  static std::string* files_;
};

// Both stay null until SetUpTestSuite runs.
std::string* Completion::script_ = nullptr;
std::string* Completion::files_ = nullptr;

TEST_F(Completion, CommandsOptionsAndValues) {
  std::set<std::string> commands = {"help"};
  for (const CommandSpec& command : Commands()) commands.emplace(command.name);
  const std::string first = *files_ + "/first.txt";
  const std::string second = *files_ + "/second.txt";
  // The "=" case feeds the split form of "--algorithm=twof", while the next case gives it as one
  // word, so completion must handle both.
  const struct {
    std::vector<std::string> words;
    std::set<std::string> offered;
  } cases[] = {
      {{"quillan-cli", ""}, commands},
      {{"quillan-cli", "en"}, {"encodebin", "encodefile", "encrypt"}},
      {{"quillan-cli", "--"}, {"--help", "--version"}},
      {{"quillan-cli", "help", "z"}, {"zip"}},
      {{"quillan-cli", "encrypt", "-a", "ae"}, {"aes"}},
      {{"quillan-cli", "decrypt", "--strong", "-a", "R"}, {"rc2", "rc4", "rc5", "rc6", "rijndael"}},
      {{"quillan-cli", "encrypt", "--algorithm", "=", "twof"}, {"twofish"}},
      {{"quillan-cli", "encrypt", "--algorithm=twof"}, {"--algorithm=twofish"}},
      {{"quillan-cli", "hash", "-t", "sha"}, {"sha1", "sha256", "sha384", "sha512"}},
      {{"quillan-cli", "decrypt", "--newlines", ""}, {"crlf", "keep"}},
      {{"quillan-cli", "zip", "--charset", ""}, {"cp936", "raw"}},
      {{"quillan-cli", "encrypt", "--st"}, {"--strong"}},
      {{"quillan-cli", "base64", "-"}, {"-d", "--decode", "--charset", "--help"}},
      {{"quillan-cli", "sign", "-d", ""}, {}},  // a hex number, nothing to offer
      {{"quillan-cli", "encodefile", "-a", "des", "-k", "k", *files_ + "/f"}, {first}},
      {{"quillan-cli", "hash", "-t", "md5", *files_ + "/"}, {first, second}},
      {{"quillan-cli", "encrypt", "--password-file", *files_ + "/s"}, {second}},
      {{"quillan-cli", "encrypt", "-a", "aes", ""}, {}},  // encrypt reads standard input
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(Offered(c.words), c.offered);
  }
}

// Everything the parser takes is offered, and everything offered is taken.
TEST_F(Completion, OffersWhatTheParserTakes) {
  std::set<std::string> algorithms;
  for (const CipherDescriptor& cipher : CipherTable()) {
    // Both the name and the alias of a cipher are expected to be offered and parsed.
    algorithms.emplace(cipher.cli_name);
    if (!cipher.cli_alias.empty()) algorithms.emplace(cipher.cli_alias);
  }
  EXPECT_EQ(Offered({"quillan-cli", "encodebin", "-a", ""}), algorithms);
  for (const std::string& name : algorithms) EXPECT_TRUE(ParseAlgorithm(name)) << name;
  std::set<std::string> digests;
  for (const DigestDescriptor& digest : DigestTable()) digests.emplace(digest.cli_name);
  EXPECT_EQ(Offered({"quillan-cli", "hash", "--type", ""}), digests);

  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(std::string(command.name));
    const std::set<std::string> offered = Offered({"quillan-cli", std::string(command.name), "-"});
    EXPECT_TRUE(offered.contains("--help"));
    // The count starts at one, so the final check expects exactly one offered word beyond the
    // spellings that both parse and that Takes accepts for the command.
    std::size_t spellings = 1;
    for (const OptionSpec& option : OptionTable()) {
      for (const std::string_view name : {option.short_name, option.long_name}) {
        if (name.empty()) continue;
        // A one-letter name is typed with one hyphen and any longer name with two.
        const std::string spelling = (name.size() == 1 ? "-" : "--") + std::string(name);
        std::vector<std::string> args = {std::string(command.name), spelling};
        // An option that takes a value gets "1", so the parser does not fail for a missing value.
        if (!option.value_name.empty()) args.push_back("1");
        const std::string error = ParseCommandLine(args).error;
        // Only the "takes no option" error counts as refused; any other error, such as one for a
        // bad value, still means the option was taken.
        const bool taken = error.find("takes no option") == std::string::npos;
        // -d is two options; the command takes one of them.
        if (taken && !offered.contains(spelling)) ADD_FAILURE() << spelling << " not offered";
        if (!taken && offered.contains(spelling) && !Takes(command, option.opt)) {
          ADD_FAILURE() << spelling << " offered but refused: " << error;
        }
        // Counting only spellings that Takes also accepts keeps a shared spelling, such as -d,
        // from being counted for a command that refuses it.
        if (taken && Takes(command, option.opt)) ++spellings;
      }
    }
    EXPECT_EQ(offered.size(), spellings);
  }
}

}  // namespace
}  // namespace quillan::cli
