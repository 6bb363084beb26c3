/*
 * Lays out --help for an 80-column terminal from the command table. HelpText picks one command's
 * help or the program's. Both are built on AppendWrapped, which fills lines word by word up to
 * kHelpWidth. AppendParagraphs splits texts at "\n\n", and AppendTerm makes the two-column lists
 * of options, commands, variables and exit codes.
 */
#include "cli/help_text.h"

#include <span>
#include <vector>

#include "cli/command_table.h"

namespace quillan::cli {

namespace {

// These are the only separators; a word is never broken, so one wider than a line runs past
// kHelpWidth.
constexpr std::string_view kSpaces = " \t\n";

// Each paragraph of text ("\n\n" between them) wrapped at indent, a blank line between them.
void AppendParagraphs(std::string& out, std::string_view text, std::size_t indent) {
  // Because start may equal size, an empty text still gives one indented line; start = end + 2
  // skips the "\n\n". For "A\n\nB" the paragraphs are "A" (end 1) and "B" (start 3, end 4), and
  // then start 6 ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (start != 0) out += "\n";
    out.append(indent, ' ');
    AppendWrapped(out, text.substr(start, end - start), indent, indent);
    out += "\n";
    start = end + 2;
  }
}

// A term and its text in two columns; a term too wide for its column has its text start on
// the next line.
void AppendTerm(std::string& out, std::string_view term, std::string_view text,
                std::size_t text_column) {
  constexpr std::size_t kTermIndent = 2;
  out.append(kTermIndent, ' ');
  out += term;
  std::size_t column = kTermIndent + term.size();
  // The text needs at least two spaces after the term: "QUILLAN_PASSWORD" ends at column 18 and
  // fits a text_column of 20 exactly. A longer term moves its text to the next line, padded out
  // from column 0.
  if (column + 2 > text_column) {
    out += "\n";
    column = 0;
  }
  out.append(text_column - column, ' ');
  AppendWrapped(out, text, text_column, text_column);
  out += "\n";
}

std::string OptionLabel(const OptionSpec& option) {
  std::string label;
  if (!option.short_name.empty()) label.append("-").append(option.short_name);
  if (!option.long_name.empty()) {
    if (!label.empty()) label += ", ";
    label.append("--").append(option.long_name);
  }
  if (!option.value_name.empty()) label.append(" ").append(option.value_name);
  return label;
}

std::string CommandHelp(const CommandSpec& command) {
  std::string text = "usage: quillan-cli " + std::string(command.synopsis) + "\n\n";
  std::string about(command.summary);
  // The details continue the summary's paragraph; only their own "\n\n" starts a new one.
  if (!command.details.empty()) about.append(" ").append(command.details);
  AppendParagraphs(text, about, 0);
  text += "\nOptions:\n";
  for (const Opt opt : command.options) {
    const OptionSpec& option = OptionOf(opt);
    AppendTerm(text, OptionLabel(option), ValueHelp(option), 24);
  }
  return text;
}

std::string ProgramHelp() {
  std::string text;
  for (const std::string_view synopsis : kProgramSynopsis) {
    // Later synopsis lines are indented by the width of "usage: " so that they line up under the
    // first.
    text.append(text.empty() ? "usage: " : "       ").append("quillan-cli ").append(synopsis);
    text += "\n";
  }
  text += "\n";
  AppendParagraphs(text, Description(), 0);
  text += "\nCommands:\n";
  for (const CommandSpec& command : Commands()) {
    AppendTerm(text, command.name, command.summary, 14);
  }
  text += "\n";
  AppendParagraphs(text, kCommandHelpHint, 0);
  text += "\nLine breaks:\n";
  AppendParagraphs(text, LineBreaks(), 2);
  text += "\nEnvironment:\n";
  for (const Term& variable : Environment()) AppendTerm(text, variable.term, variable.text, 20);
  text += "\nExit codes:\n";
  for (const Term& code : ExitCodes()) AppendTerm(text, code.term, code.text, 5);
  AppendParagraphs(text, ExitCodesNote(), 2);
  text += "\nExamples:\n";
  for (const Example& example : Examples()) {
    text += "  ";
    AppendWrapped(text, example.what, 2, 2);
    text.append("\n    ").append(example.command).append("\n");
  }
  return text;
}

}  // namespace

void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
  bool line_has_words = false;
  for (std::size_t start = text.find_first_not_of(kSpaces); start != std::string_view::npos;) {
    std::size_t end = text.find_first_of(kSpaces, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // Greedy fill: a word moves to a new line only when the line already holds a word, so an
    // overlong first word still lands. At column 70, a 9-letter word needs 70 + 1 + 9 = 80 > 79
    // and wraps to indent.
    if (line_has_words && column + 1 + word.size() > kHelpWidth) {
      out += "\n";
      out.append(indent, ' ');
      column = indent;
      line_has_words = false;
    }
    if (line_has_words) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_has_words = true;
    start = text.find_first_not_of(kSpaces, end);
  }
}

std::string HelpText(std::string_view command) {
  if (const CommandSpec* spec = FindCommand(command)) return CommandHelp(*spec);
  return ProgramHelp();
}

}  // namespace quillan::cli
