#include "tools/support/import_command.h"

#include <iostream>

#include "core/app_context.h"
#include "core/app_settings.h"
#include "core/data_file.h"
#include "interchange/import_text_file.h"
#include "interchange/json_import.h"

namespace radiocps {

namespace {

constexpr int kExitUsage = 64;

constexpr const char* kHelp =
    "usage: radiocps-cli import CONFIG.json [--base FILE.dat] [--lang en|zh] -o OUT.dat\n"
    "\n"
    "Applies a configuration in the JSON form of 'radiocps-cli export' onto a data file and\n"
    "writes the result to OUT.dat. Every field given is checked and stored as the program's\n"
    "windows would take it; fields left out keep the base's values. Frequencies may be texts\n"
    "or numbers; one off the radio's channel grid is stored on it, with a warning on stderr.\n"
    "CONFIG.json may be - for standard input; files over 1 MB are refused.\n"
    "\n"
    "  --base FILE.dat  the data file to start from (default: the default data file)\n"
    "  --lang en|zh     the language of the value texts (default: en), as export printed them\n"
    "  -o OUT.dat       the data file to write; it is not written when the document has errors\n"
    "\n"
    "\"identity\" (the radio's ESN) is shown by export but never written by import.\n"
    "\n"
    "Exit status: 0 written; 65 the document has errors (all listed on stderr, each with its\n"
    "JSON path, value and reason); 66 CONFIG.json or the base cannot be read; 73 OUT.dat cannot\n"
    "be written; 64 usage.\n";

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string config, base, output;
    int lang = kEnglish;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return 0;
        } else if (arg == "--base" && hasValue) {
            base = args[++i];
        } else if (arg == "-o" && hasValue) {
            output = args[++i];
        } else if (arg == "--lang" && hasValue && (args[i + 1] == "en" || args[i + 1] == "zh")) {
            lang = args[++i] == "zh" ? kChinese : kEnglish;
        } else if (config.empty() && !arg.empty() && (arg[0] != '-' || arg == "-")) {
            config = arg;
        } else {
            err << kHelp;
            return kExitUsage;
        }
    }
    if (config.empty() || output.empty()) {
        err << kHelp;
        return kExitUsage;
    }
    if (base.empty()) base = CurrentAppFolder() + kDefaultDataFileName;

    const ImportText document = ReadImportText(config, std::cin);
    if (!document.text) {
        err << "radiocps-cli import: cannot read " << config << ": " << document.error << "\n";
        return kImportExitNoInput;
    }
    MemoryImage baseImage;
    if (auto error = ReadImageFile(base, baseImage.bytes(), lang)) {
        err << "radiocps-cli import: " << base << ": " << *error << "\n";
        return kImportExitNoInput;
    }
    const ImportResult result = ImportImageJson(*document.text, baseImage, {lang, false});
    for (const ImportError& w : result.warnings) err << "warning: " << FormatImportErrors({w});
    if (!result.ok()) {
        err << FormatImportErrors(result.errors);
        err << "radiocps-cli import: " << result.errors.size() << " error(s); " << output
            << " not written\n";
        return kImportExitDataError;
    }
    if (auto error = SaveImageFile(result.image, output)) {
        err << "radiocps-cli import: " << output << ": " << *error << "\n";
        return kImportExitCannotCreate;
    }
    return 0;
}

}  // namespace radiocps
