/*
 * Turns the command table into roff and splices it into a manual page. FillManualPage finds a
 * marker line in the page and puts the output of FormatManualSections in its place. That output
 * comes from two passes over CliCommands(), one for the commands with their options and one for
 * the exit codes. Table text goes through Escape before it is joined to roff requests, so escaping
 * happens once and the requests stay intact.
 */
#include "tools/support/cli_manual.h"

#include <sstream>

#include "tools/support/command_help.h"

namespace radiocps {

namespace {

// Must match the page's line byte for byte; the C++ literal spells a line that starts with .\" in
// the page.
constexpr const char* kMarker = ".\\\" the commands and their exit codes, from the program's help";

// Plain text as roff: a backslash and a hyphen escaped, a line never started by a control
// character.
std::string Escape(const std::string& text) {
    std::string roff;
    for (char c : text) {
        if (c == '\\')
            roff += "\\e";
        else if (c == '-')
            roff += "\\-";
        else
            roff += c;
    }
    // Added after the loop so that its own backslash is not escaped: ".dat" becomes "\&.dat",
    // which prints as ".dat".
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) roff = "\\&" + roff;
    return roff;
}

std::string Bold(const std::string& text) { return "\\fB" + Escape(text) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + Escape(text) + "\\fR"; }

// A synopsis word by word: options bold, placeholders (FILE.dat, PORT) italic, the
// brackets and the rest roman.
std::string StyleSynopsis(const std::string& synopsis) {
    std::istringstream words(synopsis);
    std::string word, styled;
    while (words >> word) {
        // Splits a word into leading brackets, core and tail: "[FILE.dat]..." gives "[",
        // "FILE.dat" and "]...". The inner dot stays because only the ends are trimmed. A word of
        // brackets alone gets an empty core.
        std::size_t begin = word.find_first_not_of('[');
        if (begin == std::string::npos) begin = word.size();
        std::size_t end = word.find_last_not_of("].");
        end = end == std::string::npos || end < begin ? begin : end + 1;
        const std::string core = word.substr(begin, end - begin);
        std::string middle = Escape(core);
        // The hyphen is tested first, so an option containing capitals is still bold.
        if (!core.empty() && core[0] == '-')
            middle = Bold(core);
        else if (core.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
            middle = Italic(core);
        styled += (styled.empty() ? "" : " ") + Escape(word.substr(0, begin)) + middle +
                  Escape(word.substr(end));
    }
    return styled;
}

std::string Paragraphs(const std::string& text) {
    std::string roff;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) roff += ".PP\n" + Escape(line) + "\n";
    return roff;
}

std::string OptionTag(const OptionHelp& option) {
    std::string tag;
    // "-o, --output" is split at the comma and std::ws drops the space, so each name is bold on
    // its own.
    std::istringstream names(option.name);
    std::string name;
    while (std::getline(names >> std::ws, name, ',')) tag += (tag.empty() ? "" : ", ") + Bold(name);
    if (!option.value.empty()) tag += " " + Italic(option.value);
    return tag;
}

}  // namespace

std::string FormatManualSections() {
    std::string roff = ".SH COMMANDS\n";
    for (const CommandHelp& command : CliCommands()) {
        roff += ".SS " + Escape(command.name) + "\n";
        roff += ".B radiocps\\-cli " + Escape(command.name) + "\n";
        if (!command.synopsis.empty()) roff += StyleSynopsis(command.synopsis) + "\n";
        roff += Paragraphs(command.description);
        if (!command.options.empty()) roff += ".PP\nOptions:\n.RS\n";
        for (const OptionHelp& option : command.options)
            roff += ".TP\n" + OptionTag(option) + "\n" + Escape(option.text) + "\n";
        if (!command.options.empty()) roff += ".RE\n";
    }
    roff += ".SH \"EXIT STATUS\"\n";
    for (const CommandHelp& command : CliCommands()) {
        roff += ".SS " + Escape(command.name) + "\n";
        for (const ExitHelp& exit : command.exits)
            roff += ".TP\n.B " + std::to_string(exit.code) + "\n" + Escape(exit.text) + "\n";
    }
    return roff;
}

std::string FillManualPage(const std::string& page) {
    const std::string marker = std::string(kMarker) + "\n";
    const std::size_t at = page.find(marker);
    if (at == std::string::npos) return {};
    // The marker's newline is cut with it, and the sections end in their own, so the following
    // text still starts a line.
    return page.substr(0, at) + FormatManualSections() + page.substr(at + marker.size());
}

}  // namespace radiocps
