/*
 * Builds each manual page as one string of roff text, appended section by section. Head writes the
 * title and name. AppendParagraphs and AppendTagged add paragraphs and tagged entries, and all
 * plain text passes through RoffText first, while Bold and Italic wrap escaped text in font
 * changes. The quillan-cli page walks the command and option tables that the parser also uses, and
 * TakenBy names for each option the commands that accept it.
 */
#include "cli/manual_page.h"

#include <span>

#include "app/tool_usage.h"
#include "cli/command_table.h"
#include "quillan_version.h"

namespace quillan::cli {

namespace {

std::string Bold(std::string_view text) { return "\\fB" + RoffText(text) + "\\fR"; }
std::string Italic(std::string_view text) { return "\\fI" + RoffText(text) + "\\fR"; }

// The page's head: title line, layout, name and purpose.
std::string Head(std::string_view name, std::string_view title, std::string_view purpose) {
  // Left-aligned and unhyphenated, so that names and options stay whole.
  return ".TH " + RoffText(title) + " 1 \"\" \"Quillan " + std::string(kVersion) +
         "\" \"User Commands\"\n.nh\n.ad l\n.SH NAME\n" + RoffText(name) + " \\- " +
         RoffText(purpose) + "\n";
}

// Paragraphs ("\n\n" between them) as roff paragraphs; roff fills the lines itself, so the
// line breaks inside one are spaces.
void AppendParagraphs(std::string& page, std::string_view text) {
  // Each paragraph ends at the next "\n\n" or at the end of the text, and the step of two skips
  // that separator. Once end is the text's size, start passes it and the loop stops. An empty text
  // still gives one empty paragraph.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string paragraph(text.substr(start, end - start));
    for (char& c : paragraph) {
      if (c == '\n') c = ' ';
    }
    page += ".PP\n" + RoffText(paragraph) + "\n";
    start = end + 2;
  }
}

// A tagged paragraph: the tag (already roff) on its own line, the text indented below it.
void AppendTagged(std::string& page, std::string_view roff_tag, std::string_view text) {
  page.append(".TP\n").append(roff_tag).append("\n").append(RoffText(text)).append("\n");
}

// With short name "x", long name "xx" and value name "V", the tag is bold "-x", then ", ", then
// bold "--xx", a space and italic "V". Each part is left out when its name is empty.
std::string OptionTag(const OptionSpec& option) {
  std::string tag;
  if (!option.short_name.empty()) tag += Bold("-" + std::string(option.short_name));
  if (!option.long_name.empty()) {
    if (!tag.empty()) tag += ", ";
    tag += Bold("--" + std::string(option.long_name));
  }
  if (!option.value_name.empty()) tag += " " + Italic(option.value_name);
  return tag;
}

// Which commands take an option, as the page's options say it.
std::string TakenBy(Opt opt) {
  std::string names;
  std::size_t count = 0;
  for (const CommandSpec& command : Commands()) {
    if (!Takes(command, opt)) continue;
    if (!names.empty()) names += ", ";
    names += command.name;
    ++count;
  }
  // When every command takes the option, one sentence replaces the full list of names.
  if (count == Commands().size()) return "Every command takes it.";
  return "Taken by " + names + ".";
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string roff;
  // An eighth more room is reserved for escapes, each of which adds one or two bytes.
  roff.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool line_start = i == 0 || text[i - 1] == '\n';
    // A '.' or '\'' at a line's start would be read as a roff request. The zero-width "\&" in
    // front of it keeps it literal.
    if (line_start && (c == '.' || c == '\'')) roff += "\\&";
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else {
      roff += c;
    }
  }
  return roff;
}

std::string CliManualPage() {
  std::string page = Head("quillan-cli", "QUILLAN-CLI", kProgramPurpose);
  page += ".SH SYNOPSIS\n.nf\n";
  page += Bold("quillan-cli") + " " + RoffText(kProgramSynopsis[0]) + "\n";
  for (const CommandSpec& command : Commands()) {
    // Each synopsis begins with its command's name. The name is printed bold, and only what
    // follows it is escaped as plain text.
    const std::string_view rest = command.synopsis.substr(command.name.size());
    page += Bold("quillan-cli " + std::string(command.name)) + RoffText(rest) + "\n";
  }
  page += Bold("quillan-cli") + " " + RoffText(kProgramSynopsis[1]) + "\n";
  page += ".fi\n.SH DESCRIPTION\n";
  AppendParagraphs(page, Description());
  page += ".SS \"Line breaks\"\n";
  AppendParagraphs(page, LineBreaks());

  page += ".SH COMMANDS\n";
  for (const CommandSpec& command : Commands()) {
    std::string about(command.summary);
    if (!command.details.empty()) about.append(" ").append(command.details);
    const std::string_view rest = command.synopsis.substr(command.name.size());
    AppendTagged(page, Bold(command.name) + RoffText(rest), about);
  }
  AppendParagraphs(page, kCommandHelpHint);

  page += ".SH OPTIONS\n";
  for (const OptionSpec& option : OptionTable()) {
    // Each option's text is its value help followed by which commands take it. The help and
    // version options after the loop are written by hand here.
    AppendTagged(page, OptionTag(option), ValueHelp(option) + " " + TakenBy(option.opt));
  }
  AppendTagged(page, Bold("-h") + ", " + Bold("--help"),
               "Print the help of the program, or after a command that of the command.");
  AppendTagged(page, Bold("--version"), "Print the version.");

  page += ".SH \"EXIT STATUS\"\n";
  for (const Term& code : ExitCodes()) AppendTagged(page, Bold(code.term), code.text);
  AppendParagraphs(page, ExitCodesNote());

  page += ".SH ENVIRONMENT\n";
  for (const Term& variable : Environment()) AppendTagged(page, Bold(variable.term), variable.text);

  page += ".SH EXAMPLES\n";
  for (const Example& example : Examples()) {
    page += ".PP\n" + RoffText(example.what) + "\n.RS 4\n.nf\n" + RoffText(example.command) +
            "\n.fi\n.RE\n";
  }
  page += ".SH \"SEE ALSO\"\n" + Bold("quillan") + "(1)\n";
  return page;
}

std::string ToolManualPage() {
  std::string page = Head("quillan", "QUILLAN", app::kToolPurpose);
  page += ".SH SYNOPSIS\n" + Bold("quillan") + " " +
          RoffText(app::kToolSynopsis.substr(std::string_view("quillan ").size())) + "\n";
  page += ".SH DESCRIPTION\n";
  AppendParagraphs(page, app::kToolDescription);
  page += ".SH OPTIONS\n";
  for (const app::ToolTerm& option : app::kToolOptions) {
    AppendTagged(page, Bold(option.term), option.text);
  }
  page += ".SH \"EXIT STATUS\"\n";
  for (const app::ToolTerm& code : app::kToolExitCodes) {
    AppendTagged(page, Bold(code.term), code.text);
  }
  page += ".SH \"SEE ALSO\"\n" + Bold("quillan-cli") + "(1)\n";
  return page;
}

}  // namespace quillan::cli
