/*
 * Builds the bash completion script as one string from the command table. A fixed head defines two
 * helper functions and the start of _quillan_cli, which finds the option whose value is being
 * completed and the command word. Then comes one case branch per command, and a fixed tail. A
 * branch either completes an option's value and returns, or sets $options and $operand_action for
 * the tail. The tail offers options for a word starting with "-" and runs the operand action for
 * any other word.
 */
#include "cli/bash_completion.h"

#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace quillan::cli {

namespace {

// Space-separated, with no space before the first word or after the last; {"cp936", "raw"} gives
// "cp936 raw" and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// The names of all commands in table order; "help" is not among them, and the script adds it
// itself.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandSpec& command : Commands()) names.emplace_back(command.name);
  return names;
}

// The option's spellings as a case pattern ("-a|--algorithm") or as words.
std::vector<std::string> Spellings(const OptionSpec& option) {
  // The short spelling comes before the long one; kStrong gives {"--strong"} and kPrivateExponent
  // gives {"-d"}.
  std::vector<std::string> spellings;
  if (!option.short_name.empty()) spellings.push_back("-" + std::string(option.short_name));
  if (!option.long_name.empty()) spellings.push_back("--" + std::string(option.long_name));
  return spellings;
}

// kAlgorithm gives "-a|--algorithm". base64's and sign's "-d" never meet, because each pattern
// sits inside its own command's branch.
std::string Pattern(const OptionSpec& option) {
  std::string pattern;
  for (const std::string& spelling : Spellings(option)) {
    if (!pattern.empty()) pattern += '|';
    pattern += spelling;
  }
  return pattern;
}

// What completes the value of an option or an operand of this kind.
std::string ValueAction(ValueKind kind) {
  switch (kind) {
    case ValueKind::kAlgorithm:
    case ValueKind::kDigestType:
      // Names are taken in any case; they are offered in lower case.
      return "_quillan_cli_words \"" + Joined(ValueWords(kind)) + "\" \"${cur,,}\"";
    case ValueKind::kCharset:
    case ValueKind::kNewlines:
      // Charset and line break names are matched against $cur exactly as typed.
      return "_quillan_cli_words \"" + Joined(ValueWords(kind)) + "\" \"$cur\"";
    case ValueKind::kFile:
      return "_quillan_cli_files";
    case ValueKind::kNone:
    case ValueKind::kText:
      break;
  }
  // ":" completes nothing but still lets the branch return 0, so a free-text value is not offered
  // options or file names.
  return ":";
}

void AppendCommandBranch(std::string& script, const CommandSpec& command) {
  script += "        " + std::string(command.name) + ")\n";
  script += "            case $option in\n";
  std::vector<std::string> options;
  // Every option of the command joins $options; only those that take a value also get a pattern in
  // the inner case on $option, the word before the one being completed.
  for (const Opt opt : command.options) {
    const OptionSpec& option = OptionOf(opt);
    for (const std::string& spelling : Spellings(option)) options.push_back(spelling);
    if (option.value_name.empty()) continue;
    script += "                " + Pattern(option) + ") " + ValueAction(option.value) +
              "; return 0 ;;\n";
  }
  // --help is offered after every command's own options, though no command lists it.
  options.emplace_back("--help");
  script += "            esac\n";
  script += "            options=\"" + Joined(options) + "\"\n";
  // Only file operands get an action; the others keep the head's operand_action=:, so hash and
  // encodefile complete file names and int2hex completes nothing.
  if (command.operands == ValueKind::kFile) {
    script += "            operand_action=_quillan_cli_files\n";
  }
  script += "            ;;\n";
}

}  // namespace

// In the head, "--charset=r" sets option to "--charset", prefix to "--charset=" and cur to "r",
// and compgen -P puts prefix back in front of each value. The command is the first word that
// neither starts with "-" nor is "="; its index stays in i, so "help" offers command names only
// right after itself.
std::string BashCompletion() {
  const std::string commands = Joined(CommandNames());
  std::string script =
      "# bash completion for quillan-cli: its commands, their options, and the values of the\n"
      "# options (algorithm and digest names among them). Made from quillan-cli's command\n"
      "# table at build time.\n"
      "\n"
      "# Offers those of the words $1 that start with $2; $prefix goes before each.\n"
      "_quillan_cli_words()\n"
      "{\n"
      "    mapfile -t COMPREPLY < <(compgen -P \"$prefix\" -W \"$1\" -- \"$2\")\n"
      "}\n"
      "\n"
      "_quillan_cli_files()\n"
      "{\n"
      "    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      "    compopt -o filenames 2>/dev/null\n"
      "    return 0\n"
      "}\n"
      "\n"
      "_quillan_cli()\n"
      "{\n"
      "    local cur=${COMP_WORDS[COMP_CWORD]} prev= option= prefix= command= options=\n"
      "    local operand_action=: i\n"
      "    COMPREPLY=()\n"
      "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "    # The option whose value is being completed: \"--charset=r\" is one word, or three\n"
      "    # when \"=\" breaks words (COMP_WORDBREAKS).\n"
      "    if [[ $cur == --*=* ]]; then\n"
      "        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}\n"
      "    elif [[ $cur == = ]]; then\n"
      "        option=$prev cur=\n"
      "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
      "        option=${COMP_WORDS[COMP_CWORD - 2]}\n"
      "    else\n"
      "        option=$prev\n"
      "    fi\n"
      "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "        case ${COMP_WORDS[i]} in\n"
      "            -* | =) ;;\n"
      "            *) command=${COMP_WORDS[i]}; break ;;\n"
      "        esac\n"
      "    done\n"
      "    if [[ -z $command ]]; then\n"
      "        if [[ $cur == -* ]]; then\n"
      "            _quillan_cli_words \"--help --version\" \"$cur\"\n"
      "        else\n"
      "            _quillan_cli_words \"" + commands + " help\" \"$cur\"\n"
      "        fi\n"
      "        return 0\n"
      "    fi\n"
      "    case $command in\n"
      "        help)\n"
      "            ((i == COMP_CWORD - 1)) && _quillan_cli_words \"" + commands + "\" \"$cur\"\n"
      "            return 0\n"
      "            ;;\n";
  // The "*)" in the tail catches a command word that is no command and offers nothing.
  for (const CommandSpec& command : Commands()) AppendCommandBranch(script, command);
  script +=
      "        *) return 0 ;;\n"
      "    esac\n"
      "    if [[ $cur == -* ]]; then\n"
      "        _quillan_cli_words \"$options\" \"$cur\"\n"
      "    else\n"
      "        \"$operand_action\"\n"
      "    fi\n"
      "    return 0\n"
      "}\n"
      "complete -F _quillan_cli quillan-cli\n";
  return script;
}

}  // namespace quillan::cli
