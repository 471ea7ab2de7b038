#include "app/channel_csv_commands.h"

#include <fstream>
#include <sstream>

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

// The data file's name with .csv, so that a list sits beside the file it came from.
std::string presetListPath(const AppContext& context) {
    if (context.CurrentFileName == kUntitled) return "channels.csv";
    std::string path = context.CurrentFileName;
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".csv";
}

}  // namespace

bool ImportChannelsCsv(AppContext& context,
                       const std::function<void(const MemoryImage&)>& replaceImage) {
    if (!context.prompter) return false;
    const std::optional<std::string> path =
        context.prompter->chooseOpenFile({presetListPath(context), kCsvFilter, false});
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        context.critical(context.pick("The file cannot be read: ", "无法读取文件：") + *path);
        return false;
    }

    const ChannelCsvImport result = ImportChannelCsv(context, text.str());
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
    const std::optional<std::string> path =
        context.prompter->chooseSaveFile({presetListPath(context), kCsvFilter, true});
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
