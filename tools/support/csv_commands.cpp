/*
 * Turns a data file into a channel list, and a channel list back into a data file, for two
 * subcommands that share only small helpers. Both check their arguments before opening any file,
 * load the data file into bytes, wrap these in an AppContext and hand it to the conversion code.
 * The import lays the list over a base image and either previews the outcome or writes it. Results
 * are complete in memory before anything is written, so a run that fails earlier leaves the output
 * file alone. Each failure goes to `err` and becomes an exit code.
 */
#include "tools/support/csv_commands.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>

#include "core/app_context.h"
#include "core/app_settings.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "interchange/channel_csv.h"
#include "interchange/channel_list_preview.h"
#include "interchange/import_text_file.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

namespace {

// The numbers are those of BSD sysexits.h. kExitNoInput covers the list and the data file alike.
constexpr int kExitUsage = 64;
constexpr int kExitBadInput = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCantCreate = 73;


// A lone "-" is no option, so it can stand where a file name is expected.
bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// The bytes go in first because ReadBandLimits derives `context.bands` from the image.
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
        // An -o without a value, or a second one after a name was set, fails this test and falls
        // through to the usage error, since isOption keeps it from being taken as the path. The
        // value itself is not examined: in `-o -x` the output is "-x".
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
    // "-" is exempt because it means standard output here, not a file that could be the input.
    if (!output.empty() && output != "-" && OutputIsInput(output, path, err, "csv-export"))
        return kExitUsage;
    MemoryImage::Bytes bytes{};
    if (auto error = ReadImageFile(path, bytes, kEnglish)) {
        err << path << ": " << *error << "\n";
        return kExitNoInput;
    }
    const std::string csv = ExportChannelCsv(contextWith(bytes));
    // No -o, or "-o -": the list on standard output.
    if (output.empty() || output == "-")
        return PrintOutput(out, err, "csv-export", csv, 0, kExitCantCreate);
    if (auto error = WriteFileAtomically(output, csv.data(), csv.size())) {
        err << output << ": " << *error << "\n";
        return kExitCantCreate;
    }
    return 0;
}

namespace {

// A whole number 0-199, as --at takes it.
std::optional<int> channelNumber(const std::string& text) {
    // Digits only, so a sign or blank is refused, and at most three of them, so std::stoi cannot
    // overflow or throw. "007" gives 7 and "199" passes; "200" fails the range test below and
    // "1000" the length test.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    return n < 200 ? std::optional<int>(n) : std::nullopt;
}

// from_chars ignores the locale, and the fixed format takes no exponent: "1e3" stops at the "e",
// before the end of the text, and is refused, as is "12,5". "12.5" gives 12.5; 0 is refused, 20040
// accepted.
std::optional<double> kilometres(const std::string& text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Half the Earth's circumference reaches every place; "inf" and "nan" are no distance.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
        !std::isfinite(value) || value > 20040)
        return std::nullopt;
    return value;
}

}  // namespace

int RunCsvImportCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    std::string listPath, basePath, output;
    ChannelListOptions options;
    bool dryRun = false;
    // Returns the exit code so that a caller can report and leave in one statement; a reason, if
    // given, is printed ahead of the usage line.
    auto usage = [&err](const std::string& why = "") {
        if (!why.empty()) err << "csv-import: " << why << "\n";
        err << FormatCommandUsage("csv-import");
        return kExitUsage;
    };
    // Values are consumed with ++i before the operand test sees them, so a southern latitude such
    // as "-33.9,151.2" after --near is not mistaken for an option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue && output.empty()) {
            output = args[++i];
        } else if (args[i] == "--base" && hasValue && basePath.empty()) {
            basePath = args[++i];
        } else if (args[i] == "--skip-invalid") {
            options.skipInvalid = true;
        } else if (args[i] == "--dry-run") {
            dryRun = true;
        } else if (args[i] == "--append" && options.placement == ListPlacement::AsListed) {
            // --append and --at both require the placement to be untouched, so they exclude each
            // other and neither can be repeated: `--at 5 --append` ends in the usage error.
            options.placement = ListPlacement::Append;
        } else if (args[i] == "--at" && hasValue && options.placement == ListPlacement::AsListed) {
            const std::optional<int> at = channelNumber(args[++i]);
            if (!at) return usage("--at takes a channel number 0-199");
            options.placement = ListPlacement::At;
            options.at = *at;
        } else if (args[i] == "--near" && hasValue && !options.near) {
            options.near = ParseGeoPoint(args[++i]);
            if (!options.near)
                return usage("--near takes LAT,LON in decimal degrees (north and east positive)");
        } else if (args[i] == "--within" && hasValue && !options.withinKm) {
            options.withinKm = kilometres(args[++i]);
            if (!options.withinKm) return usage("--within takes a distance in km, above 0 and at most 20040");
        } else if (args[i] == "--map" && hasValue && !options.mapping) {
            options.mapping = args[++i];
        } else if (listPath.empty() && !isOption(args[i])) {
            listPath = args[i];
        } else {
            return usage();
        }
    }
    // Checked after the loop because --within may come before --near.
    if (options.withinKm && !options.near) return usage("--within needs --near");
    // A dry run is the one case that needs no -o.
    if (listPath.empty() || (output.empty() && !dryRun)) return usage();
    if (!output.empty() && OutputIsInput(output, listPath, err, "csv-import")) return kExitUsage;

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

    // Kept unchanged beside the result, so that the preview can compare the two images.
    const AppContext base = contextWith(bytes);
    // A copy, because `options.skipInvalid` must still tell what the user asked for when the dry
    // run picks its exit code.
    ChannelListOptions asked = options;
    if (dryRun) asked.skipInvalid = true;  // the good rows' changes are shown either way
    const ChannelCsvImport result = ImportChannelList(base, *list.text, asked);
    // Summary and warnings go to `err`, which keeps `out` for the preview or the closing message.
    if (!result.summary.empty()) err << listPath << ": " << result.summary << "\n";
    for (const std::string& w : result.warnings) err << listPath << ": warning: " << w << "\n";
    if (dryRun) {
        if (!result.usable) {
            for (const std::string& e : result.errors) err << listPath << ": " << e << "\n";
            return kExitBadInput;
        }
        const std::string preview = ListPreviewText(PreviewListImport(base.image, result, kEnglish),
                                                    kEnglish) +
                                    std::to_string(result.importedRows) +
                                    (result.importedRows == 1 ? " row" : " rows") +
                                    " would be imported; nothing written\n";
        // The preview appears even when some rows are bad, but the code tells what a real run
        // would do: with one bad row it is 65, or 0 if --skip-invalid was given.
        const int code = result.errors.empty() || options.skipInvalid ? 0 : kExitBadInput;
        return PrintOutput(out, err, "csv-import", preview, code, kExitCantCreate);
    }
    for (const std::string& e : result.errors) err << listPath << ": " << e << "\n";
    for (const std::string& l : result.leftOut) err << listPath << ": " << l << "\n";
    // Must precede the write: an unusable result never reaches the output file.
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
    // Reads, for example, "3 rows imported into OUT.dat; skipped rows: 4 9".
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
