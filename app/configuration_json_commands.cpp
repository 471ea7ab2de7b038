/*
 * Carries the whole configuration between the image being edited and a JSON file the user picks.
 * An import builds a separate result from the text and the current image, and calls replaceImage
 * only if the text was read without errors and something differs. An export uses English texts
 * whatever the program's language is.
 */
#include "app/configuration_json_commands.h"

#include <fstream>
#include <sstream>

#include "app/text_file_paths.h"
#include "core/atomic_file.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"

namespace radiocps {

namespace {

constexpr const char* kJsonFilter = "JSON File(*.json)|*.json";

}  // namespace

bool ImportConfigurationJson(AppContext& context,
                             const std::function<void(const MemoryImage&)>& replaceImage) {
    if (!context.prompter) return false;
    const std::optional<std::string> path = context.prompter->chooseOpenFile(
        {PathBesideDataFile(context, "configuration.json", ".json"), kJsonFilter, false});
    if (!path) return false;
    const std::optional<std::string> text = ReadTextFileOrTell(context, *path);
    if (!text) return false;

    // Files carry the English texts the export writes; one written with Chinese texts
    // (radiocps-cli export --lang zh) is read as such. Of two failures the one with fewer
    // errors is shown. Messages are in the program's language either way.
    ImportResult result =
        ImportImageJson(*text, context.image, {kEnglish, context.ExtendedModel, context.lang()});
    // Chinese is tried only after English has failed, so a file that reads as English is never
    // read twice.
    if (!result.ok()) {
        ImportResult chinese = ImportImageJson(*text, context.image,
                                               {kChinese, context.ExtendedModel, context.lang()});
        if (chinese.ok() ||
            (context.lang() == kChinese && chinese.errors.size() < result.errors.size()))
            result = std::move(chinese);
    }
    // Example for two failures: with the program in Chinese, 12 errors from the English attempt
    // and 3 from the Chinese one show the 3. With equal counts, or with the program in English,
    // the English list is kept.
    if (!result.ok()) {
        context.critical(
            std::string(context.pick("The configuration was not imported; nothing has changed.",
                                     "配置未导入，数据没有改动。")) +
            "\n\n" + FormatImportErrors(result.errors));
        return false;
    }
    // The difference is taken before the replacement, while context.image still holds the old
    // values. It also gives the count in the message.
    const ImageDiff diff = DiffImages(context.image, result.image);
    if (!diff.empty()) replaceImage(result.image);
    std::string message =
        std::to_string(diff.fields.size()) +
        context.pick(" fields changed by the configuration.", " 项设置被配置改动。");
    if (!result.warnings.empty())
        message += "\n" + std::string(context.pick("Notes:", "注意：")) + "\n" +
                   FormatImportErrors(result.warnings);
    context.ask(message, result.warnings.empty() ? Icon::Information : Icon::Exclamation,
                Buttons::Ok);
    // A file that reads well but matches the image returns false, after a message that 0 fields
    // changed.
    return !diff.empty();
}

bool ExportConfigurationJson(AppContext& context) {
    if (!context.prompter) return false;
    const std::optional<std::string> path = context.prompter->chooseSaveFile(
        {PathBesideDataFile(context, "configuration.json", ".json"), kJsonFilter, true});
    if (!path) return false;
    const std::string document =
        ExportImageJson(context.image, kEnglish, context.ExtendedModel).dump(2) + "\n";
    // An empty optional means the file was written; otherwise it holds the text to show.
    if (std::optional<std::string> error =
            WriteFileAtomically(*path, document.data(), document.size())) {
        context.critical(*error);
        return false;
    }
    return true;
}

}  // namespace radiocps
