#include "app/channel_csv_commands.h"

#include <fstream>
#include <sstream>

#include "app/text_file_paths.h"
#include "core/atomic_file.h"
#include "interchange/channel_csv.h"

namespace radiocps {

namespace {

constexpr const char* kCsvFilter = "CSV File(*.csv)|*.csv";

std::string lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n" + item;
    return text;
}

}  // namespace

bool ImportChannelsCsv(AppContext& context,
                       const std::function<void(const MemoryImage&)>& replaceImage) {
    if (!context.prompter) return false;
    const std::optional<std::string> path = context.prompter->chooseOpenFile(
        {PathBesideDataFile(context, "channels.csv", ".csv"), kCsvFilter, false});
    if (!path) return false;
    const std::optional<std::string> text = ReadTextFileOrTell(context, *path);
    if (!text) return false;

    // Rows the radio cannot hold (air-band or 220 MHz rows of a repeater list, say) are
    // listed, and the user may take the others.
    const ChannelCsvImport result = ImportChannelCsv(context, *text, true);
    if (!result.usable || (result.importedRows == 0 && !result.errors.empty())) {
        context.critical(context.pick("The channel list was not imported; nothing has changed.",
                                      "信道列表未导入，数据没有改动。") +
                         lines(result.errors));
        return false;
    }
    if (!result.errors.empty()) {
        const std::string question =
            context.pick("These rows cannot be held by the radio:", "以下各行电台无法存储：") +
            lines(result.errors) + "\n\n" + context.pick("Import the other ", "导入其余 ") +
            std::to_string(result.importedRows) +
            context.pick(" rows? Cancel changes nothing.", " 行吗？取消则不作任何改动。");
        if (context.ask(question, Icon::Exclamation, Buttons::OkCancel, Answer::Cancel) !=
            Answer::Ok)
            return false;
    }
    replaceImage(result.image);
    std::string message = std::to_string(result.importedRows) +
                          context.pick(" channel rows imported.", " 行信道已导入。");
    if (!result.warnings.empty())
        message += "\n" + std::string(context.pick("Notes:", "注意：")) + lines(result.warnings);
    context.ask(message, result.warnings.empty() ? Icon::Information : Icon::Exclamation,
                Buttons::Ok);
    return true;
}

bool ExportChannelsCsv(AppContext& context) {
    if (!context.prompter) return false;
    const std::optional<std::string> path = context.prompter->chooseSaveFile(
        {PathBesideDataFile(context, "channels.csv", ".csv"), kCsvFilter, true});
    if (!path) return false;
    const std::string list = ExportChannelCsv(context);
    if (std::optional<std::string> error = WriteFileAtomically(*path, list.data(), list.size())) {
        context.critical(*error);
        return false;
    }
    return true;
}

bool RunChannelCsvTool(const std::string& tool, AppContext& context,
                       const std::function<void()>& commitEdit,
                       const std::function<void(const MemoryImage&)>& replaceImage) {
    if (tool != kImportChannelsCsvTool && tool != kExportChannelsCsvTool) return false;
    if (commitEdit) commitEdit();
    if (tool == kImportChannelsCsvTool)
        ImportChannelsCsv(context, replaceImage);
    else
        ExportChannelsCsv(context);
    return true;
}

}  // namespace radiocps
