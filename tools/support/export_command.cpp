/*
 * Turns a stored image file into JSON text. The arguments are checked completely before the file
 * is opened; then a context gets its language and tone table, the image bytes are read into it,
 * and a snapshot is taken before the whole context is serialised. Messages go to `err`, and the
 * JSON is handed to PrintOutput, whose result becomes the exit code.
 */
#include "tools/support/export_command.h"

#include "core/app_context.h"
#include "core/data_file.h"
#include "interchange/json_export.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

namespace {
constexpr int kExitNoInput = 66;
constexpr int kExitUsage = 64;
}  // namespace

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path;
    int lang = kEnglish;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing "--lang" without a value fails this test and, starting with '-', cannot be a
        // path either, so it ends in the usage text.
        if (args[i] == "--lang" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (value != "en" && value != "zh") {
                err << "radiocps-cli export: --lang takes en or zh\n";
                return kExitUsage;
            }
            lang = value == "zh" ? kChinese : kEnglish;
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << FormatCommandUsage("export");
            return kExitUsage;
        }
    }
    if (path.empty()) {
        err << FormatCommandUsage("export");
        return kExitUsage;
    }

    AppContext context;
    context.settings.Lang = std::uint8_t(lang);
    context.tones = BuildToneTable(lang);
    if (auto error = ReadImageFile(path, context.image.bytes(), lang)) {
        err << "radiocps-cli export: " << path << ": " << *error << "\n";
        return kExitNoInput;
    }
    context.image.TakeSnapshot();
    return PrintOutput(out, err, "export", ExportImageJson(context).dump(2) + "\n", 0);
}

}  // namespace radiocps
