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

    const ChannelCsvImport result = ImportChannelCsv(context, *text);
    if (!result.usable) {
        context.critical(context.pick("The channel list was not imported; nothing has changed.",
                                      "信道列表未导入，数据没有改动。") +
                         lines(result.errors));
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
