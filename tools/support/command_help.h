#pragma once
// What radiocps-cli says about itself: one table of its commands, their options and exit
// codes. `radiocps-cli COMMAND --help`, the manual page and the shell completion are all
// printed from it, so none of them can name an option the others lack.

#include <optional>
#include <string>
#include <vector>

namespace radiocps {

// What an option's value (or a command's operand) is, so that completion can offer it.
enum class ValueKind {
    None,    // a switch without a value
    File,    // an existing file; `extensions` names the ones offered
    Output,  // a file to write; `extensions` names the ones offered
    Folder,
    Choice,  // one of the words in `choices`
    Port,    // a port number 1-20 or a device path
    Number,
};

struct OptionHelp {
    std::string name;   // "--lang"; a second spelling after a comma: "-o, --output"
    std::string value;  // "en|zh", "OUT.dat"; empty for a switch
    ValueKind kind = ValueKind::None;
    std::string choices;     // Choice: the words, blank-separated
    std::string extensions;  // File, Output: "dat", "json csv"
    std::string text;
};

struct ExitHelp {
    int code = 0;
    std::string text;
};

struct CommandHelp {
    std::string name;
    std::string synopsis;  // what follows the command's name
    std::string summary;   // one line for the list of commands
    std::string description;
    std::string operandExtensions;  // files the command takes without an option
    std::vector<OptionHelp> options;
    std::vector<ExitHelp> exits;
};

// Every command, in the order the list of commands shows them.
const std::vector<CommandHelp>& CliCommands();

// The command of that name, or nullptr.
const CommandHelp* FindCommandHelp(const std::string& name);

// True for the arguments "--help" or "-h" alone.
bool AsksForHelp(const std::vector<std::string>& args);

// What is wrong with a command's options, as its help lists them: an option it does not know
// ("unknown option \"--bogus\""), an option without its value, or a value that is none of the
// option's words ("--lang takes en or zh, not \"fr\""); none when they are right. Operands
// and the values' contents are the command's to check.
std::optional<std::string> FindUsageProblem(const std::string& command,
                                            const std::vector<std::string>& args);

// "--lang=zh" as "--lang" "zh", for the options of the command that take a value; the values
// of options themselves are left as they are.
std::vector<std::string> SplitOptionValues(const std::string& command,
                                           const std::vector<std::string>& args);

// The one-line usage ("usage: radiocps-cli import CONFIG.json ..."), for wrong use.
std::string FormatCommandUsage(const std::string& name);

// Everything about one command, as `radiocps-cli COMMAND --help` prints it.
std::string FormatCommandHelp(const std::string& name);

// The list of the commands `names`, as `radiocps-cli --help` prints it; empty when one of
// them has no help.
std::string FormatCommandList(const std::vector<std::string>& names);

// `text` broken into lines of at most `width` characters, each started by `indent` blanks;
// a line break in `text` starts a new paragraph.
std::string WrapText(const std::string& text, std::size_t indent, std::size_t width = 79);

}  // namespace radiocps
