/*
 * Builds the bash completion script for the command-line program as one string, from the command
 * tables that CliCommands returns. The fixed text ends inside the function _radiocps_cli, and
 * FormatBashCompletion writes the rest of its body and closes it. In the script, the first word
 * completes to a command; after that the previous word decides whether an option's value is
 * wanted, and otherwise options or operand files are offered.
 */
#include "tools/support/cli_completion.h"

#include <sstream>

#include "tools/support/command_help.h"

namespace radiocps {

namespace {

// The script's fixed part: files by extension (any case) and folders, and the ports the
// program itself lists. It needs nothing from bash-completion's own helpers.
constexpr const char* kHelpers =
    R"completion(# bash completion for radiocps-cli, written by its build from the program's own help.

# Folders, and files whose extension is one of "$@" (in any case); folders only without any.
_radiocps_cli_files() {
    local cur=$1 file extension
    shift
    compopt -o filenames 2>/dev/null
    while IFS= read -r file; do
        if [[ -d $file ]]; then
            COMPREPLY+=("$file")
            continue
        fi
        for extension in "$@"; do
            if [[ ${file,,} == *."$extension" ]]; then
                COMPREPLY+=("$file")
                break
            fi
        done
    done < <(compgen -f -- "$cur")
}

# The port numbers and devices that `radiocps-cli ports --json` lists (one key a line). Each
# is compared as text, never expanded: a device name from Radio.INI may hold $( ), * or blanks.
_radiocps_cli_ports() {
    local cur=$1 cli=$2 word
    while IFS= read -r word; do
        [[ -n $word && $word == "$cur"* ]] && COMPREPLY+=("$word")
    done < <(timeout 3 "$cli" ports --json 2>/dev/null |
        sed -n -e 's/^ *"port": \([0-9]*\),$/\1/p' -e 's/^ *"device": "\([^"\\]*\)",$/\1/p')
}

_radiocps_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options="" operands=""
    COMPREPLY=()
)completion";

// Turns a comma-separated list into one separated by blanks: "-a, --all" becomes "-a --all".
// Blanks before each item are skipped.
std::string Words(const std::string& text) {
    std::string words;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in >> std::ws, word, ',')) words += (words.empty() ? "" : " ") + word;
    return words;
}

// The bash words that complete an option's value.
std::string ValueCompletion(const OptionHelp& option) {
    switch (option.kind) {
        case ValueKind::Choice:
            return "COMPREPLY=($(compgen -W \"" + option.choices + "\" -- \"$cur\"))";
        case ValueKind::File:
        case ValueKind::Output:
            // The extensions are left unquoted so that bash passes each as an argument of its own.
            return "_radiocps_cli_files \"$cur\" " + option.extensions;
        case ValueKind::Folder:
            // With no extension given, no file can match and only folders are offered.
            return "_radiocps_cli_files \"$cur\"";
        case ValueKind::Port:
            // The first word is the program as the user typed it, so the ports come from that same
            // program.
            return "_radiocps_cli_ports \"$cur\" \"${COMP_WORDS[0]}\"";
        case ValueKind::Number:
        case ValueKind::None:
            break;
    }
    // A command that does nothing: the case arm needs a body, and there is nothing to suggest for
    // a number.
    return ":";
}

// Quotes for bash without escaping, so the word must not hold a single quote itself.
std::string Quoted(const std::string& word) { return "'" + word + "'"; }

}  // namespace

std::string FormatBashCompletion() {
    std::string script = kHelpers;
    std::string commands;
    for (const CommandHelp& command : CliCommands()) commands += command.name + " ";
    script +=
        "    if ((COMP_CWORD == 1)); then\n"
        "        COMPREPLY=($(compgen -W \"" +
        commands +
        "--help\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    case ${COMP_WORDS[1]} in\n";
    for (const CommandHelp& command : CliCommands()) {
        std::string names, values;
        for (const OptionHelp& option : command.options) {
            const std::string spellings = Words(option.name);
            names += spellings + " ";
            // An option without a value is offered by name but gets no case arm, so the word after
            // it completes as usual.
            if (option.value.empty()) continue;
            std::string pattern;
            std::istringstream in(spellings);
            std::string spelling;
            while (in >> spelling) pattern += (pattern.empty() ? "" : "|") + Quoted(spelling);
            // One arm covers all spellings, as in '-a'|'--all'). Its return keeps options and
            // operands from being offered where a value belongs.
            values += "            " + pattern + ")\n                " + ValueCompletion(option) +
                      "\n                return\n                ;;\n";
        }
        script += "    " + Quoted(command.name) + ")\n";
        // A command whose options take no values gets no inner case at all.
        if (!values.empty()) script += "        case $prev in\n" + values + "        esac\n";
        script += "        options=\"" + names + "--help\"\n";
        script += "        operands=\"" + command.operandExtensions + "\"\n";
        script += "        ;;\n";
    }
    // Reached when no value was completed: a word starting with a dash completes to options, any
    // other to operand files if the command takes them.
    script +=
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "    elif [[ -n $operands ]]; then\n"
        "        _radiocps_cli_files \"$cur\" $operands\n"
        "    fi\n"
        "}\n"
        "complete -F _radiocps_cli radiocps-cli\n";
    return script;
}

}  // namespace radiocps
