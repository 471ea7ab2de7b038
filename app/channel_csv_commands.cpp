/*
 * Moves the channel list between the image being edited and a CSV file, as the bodies of two menu
 * tools. An import converts the same text several times: once to see whether the header is known,
 * again if the user had to map the columns, and again whenever the preview window asks for it. The
 * result of the accepted preview goes to replaceImage, and leaving at an earlier point hands over
 * nothing. An export builds the list after a path is chosen and writes it in one step.
 */
#include "app/channel_csv_commands.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/frm_list_import.h"
#include "app/frm_list_mapping.h"
#include "app/text_file_paths.h"
#include "core/atomic_file.h"
#include "core/ini_file.h"
#include "interchange/channel_csv.h"
#include "interchange/channel_list_layouts.h"
#include "interchange/csv_text.h"

namespace radiocps {

namespace {

constexpr const char* kCsvFilter = "CSV File(*.csv)|*.csv";

// Each item gets a line break before it, so the result can follow a heading directly: "a" and "b"
// give "\na\nb". An empty vector gives an empty string.
std::string lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n" + item;
    return text;
}

}  // namespace

namespace {

constexpr const char* kMappingSection = "ListMappings";

// The header and the first rows of a list, for the mapping window.
std::vector<std::vector<std::string>> firstRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const CsvRecord& record : ReadCsv(text).records) {
        rows.push_back(record.fields);
        // The test follows the push, so the loop stops once six rows are held: the header and five
        // rows of data.
        if (rows.size() > 5) break;
    }
    return rows;
}

}  // namespace

bool ImportChannelsCsv(AppContext& context,
                       const std::function<void(const MemoryImage&)>& replaceImage,
                       const ListImportWindows& windows) {
    if (!context.prompter) return false;
    const std::optional<std::string> path = context.prompter->chooseOpenFile(
        {PathBesideDataFile(context, "channels.csv", ".csv"), kCsvFilter, false});
    if (!path) return false;
    const std::optional<std::string> text = ReadTextFileOrTell(context, *path);
    if (!text) return false;

    // Rows the radio cannot hold (air-band or 220 MHz rows of a repeater list, say) are
    // listed in the preview, and the user may take the others.
    ChannelListOptions options;
    options.skipInvalid = true;
    ChannelCsvImport result = ImportChannelList(context, *text, options);
    if (result.unknownHeader) {
        const std::vector<std::vector<std::string>> rows = firstRows(*text);
        // The key is derived from the header row, so a later list with the same header finds the
        // mapping stored under it.
        const std::string key = ListMappingKey(rows.front());
        frmListMapping window(context, rows,
                              ReadSetting(kMappingSection, key, context.settingsPath()),
                              windows.parent);
        const bool accepted = windows.mapping ? windows.mapping(window)
                                              : window.exec() == QDialog::Accepted;
        if (!accepted) return false;
        options.mapping = window.mapping();
        // Kept as one line of the settings file: a heading with a line break (quoted in the
        // list) would write lines of its own there, so such a mapping is used but not kept.
        if (std::none_of(options.mapping->begin(), options.mapping->end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            WriteSetting(kMappingSection, key, *options.mapping, context.settingsPath());
        // The text is converted again from the start, now with the mapping set and invalid rows
        // still skipped.
        result = ImportChannelList(context, *text, options);
    }
    // A usable list with no imported rows and no errors passes here and goes on to the preview.
    // With no rows and at least one error it ends here.
    if (!result.usable || (result.importedRows == 0 && !result.errors.empty())) {
        context.critical(context.pick("The channel list was not imported; nothing has changed.",
                                      "信道列表未导入，数据没有改动。") +
                         lines(result.errors));
        return false;
    }
    // The preview gets a function instead of a finished result, so it can convert the text again
    // for other options. The function refers to locals of this call, which outlive the window
    // because they are declared before it.
    frmListImport preview(context, *path, options, [&](const ChannelListOptions& chosen) {
        return ImportChannelList(context, *text, chosen);
    }, windows.parent);
    const bool accepted =
        windows.preview ? windows.preview(preview) : preview.exec() == QDialog::Accepted;
    // Accepting is not enough: the window's own result must be usable and hold at least one row,
    // as the options may have changed since the first conversion.
    if (!accepted || !preview.importResult().usable || preview.importResult().importedRows == 0) return false;
    result = preview.importResult();
    // replaceImage must hold a function, as it is called without a test.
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
                       const std::function<void(const MemoryImage&)>& replaceImage,
                       const ListImportWindows& windows) {
    // The name is checked before the open edit is stored, so a tool meant for other code leaves
    // that edit alone.
    if (tool != kImportChannelsCsvTool && tool != kExportChannelsCsvTool) return false;
    if (commitEdit) commitEdit();
    if (tool == kImportChannelsCsvTool)
        ImportChannelsCsv(context, replaceImage, windows);
    else
        ExportChannelsCsv(context);
    // True means the tool was recognised, even if the user cancelled or the transfer failed.
    return true;
}

}  // namespace radiocps
