#include "tools/support/csv_commands.h"

#include <iostream>
#include <optional>

#include "core/app_context.h"
#include "core/app_settings.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "interchange/channel_csv.h"
#include "interchange/import_text_file.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitBadInput = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCantCreate = 73;


bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

AppContext contextWith(const MemoryImage::Bytes& bytes) {
    AppContext context;
    context.image.bytes() = bytes;
    context.tones = BuildToneTable(kEnglish);
    ReadBandLimits(context.image, context.bands);
    return context;
}

}  // namespace

int RunCsvExportCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    std::string path, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size() && output.empty()) {
            output = args[++i];
        } else if (path.empty() && !isOption(args[i])) {
            path = args[i];
        } else {
            err << FormatCommandUsage("csv-export");
            return kExitUsage;
        }
    }
    if (path.empty()) {
        err << FormatCommandUsage("csv-export");
        return kExitUsage;
    }
    if (!output.empty() && OutputIsInput(output, path, err, "csv-export")) return kExitUsage;
    MemoryImage::Bytes bytes{};
    if (auto error = ReadImageFile(path, bytes, kEnglish)) {
        err << path << ": " << *error << "\n";
        return kExitNoInput;
    }
    const std::string csv = ExportChannelCsv(contextWith(bytes));
    if (output.empty()) return PrintOutput(out, err, "csv-export", csv, 0, kExitCantCreate);
    if (auto error = WriteFileAtomically(output, csv.data(), csv.size())) {
        err << output << ": " << *error << "\n";
        return kExitCantCreate;
    }
    return 0;
}

int RunCsvImportCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    std::string listPath, basePath, output;
    bool skipInvalid = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size() && output.empty()) {
            output = args[++i];
        } else if (args[i] == "--base" && i + 1 < args.size() && basePath.empty()) {
            basePath = args[++i];
        } else if (args[i] == "--skip-invalid") {
            skipInvalid = true;
        } else if (listPath.empty() && !isOption(args[i])) {
            listPath = args[i];
        } else {
            err << FormatCommandUsage("csv-import");
            return kExitUsage;
        }
    }
    if (listPath.empty() || output.empty()) {
        err << FormatCommandUsage("csv-import");
        return kExitUsage;
    }
    if (OutputIsInput(output, listPath, err, "csv-import")) return kExitUsage;

    const ImportText list = ReadImportText(listPath, std::cin);
    if (!list.text) {
        err << listPath << ": cannot be read: " << list.error << "\n";
        return kExitNoInput;
    }
    // Without --base: the default data file as New loads it (beside the program, or installed).
    if (basePath.empty()) basePath = StandardDefaultDataFile();
    MemoryImage::Bytes bytes{};
    if (auto error = ReadImageFile(basePath, bytes, kEnglish)) {
        err << basePath << ": " << *error << "\n";
        return kExitNoInput;
    }

    const ChannelCsvImport result = ImportChannelCsv(contextWith(bytes), *list.text, skipInvalid);
    for (const std::string& w : result.warnings) err << listPath << ": warning: " << w << "\n";
    for (const std::string& e : result.errors) err << listPath << ": " << e << "\n";
    if (!result.usable) {
        err << listPath << ": nothing written (" << result.errors.size()
            << (result.errors.size() == 1 ? " error" : " errors") << ")\n";
        return kExitBadInput;
    }
    if (auto error =
            WriteFileAtomically(output, result.image.bytes().data(), result.image.size())) {
        err << output << ": " << *error << "\n";
        return kExitCantCreate;
    }
    out << result.importedRows << (result.importedRows == 1 ? " row" : " rows") << " imported into "
        << output;
    if (!result.skippedRows.empty()) {
        out << "; skipped rows:";
        for (int row : result.skippedRows) out << " " << row;
    }
    out << "\n";
    return 0;
}

}  // namespace radiocps
