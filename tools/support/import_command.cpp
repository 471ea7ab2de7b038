/*
 * Applies a JSON document to a base image and saves the result as a new data file. The arguments
 * and the clash between output and input are checked first, then the document and the base are
 * read, and the import works on these in memory. The output is saved as the last step, after the
 * import has reported no errors, so an earlier failure leaves it untouched.
 */
#include "tools/support/import_command.h"

#include <iostream>

#include "core/app_context.h"
#include "core/app_settings.h"
#include "core/data_file.h"
#include "interchange/import_text_file.h"
#include "interchange/json_import.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

namespace {

constexpr int kExitUsage = 64;

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
    std::string config, base, output;
    int lang = kEnglish;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--base" && hasValue) {
            base = args[++i];
        } else if (arg == "-o" && hasValue) {
            output = args[++i];
        } else if (arg == "--lang" && hasValue && (args[i + 1] == "en" || args[i + 1] == "zh")) {
            lang = args[++i] == "zh" ? kChinese : kEnglish;
        } else if (config.empty() && !arg.empty() && (arg[0] != '-' || arg == "-")) {
            // A lone "-" is accepted as the document's name although other texts starting with '-'
            // are not; ReadImportText is given std::cin along with the name.
            config = arg;
        } else {
            err << FormatCommandUsage("import");
            return kExitUsage;
        }
    }
    if (config.empty() || output.empty()) {
        err << FormatCommandUsage("import");
        return kExitUsage;
    }
    if (OutputIsInput(output, config, err, "import")) return kExitUsage;
    if (base.empty()) base = StandardDefaultDataFile();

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
    // Warnings are printed whether or not the import succeeded, and they do not affect the exit
    // code. Each is wrapped in a list of one so that it gets its own prefix.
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
