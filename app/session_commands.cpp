/*
 * Carries out the session switches and the opening of backups for the main window. The switches
 * live in context.sessionOptions; a toggle changes them there, writes them to the settings file
 * and then redraws both check marks from memory.
 */
#include "app/session_commands.h"

#include <filesystem>
#include <system_error>

#include "app/file_commands.h"
#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "link/standard_folders.h"

namespace radiocps {

void ShowSessionOptionChecks(const AppContext& context, ToolPack& pack) {
    pack.setChecked(bands::kSetup, "miVerifyAfterWrite", context.sessionOptions.VerifyAfterWrite);
    pack.setChecked(bands::kSetup, "miBackupBeforeWrite", context.sessionOptions.BackupBeforeWrite);
}

void ToggleSessionOption(AppContext& context, ToolPack& pack, const std::string& tool) {
    // A reference into the context, so the next full write already follows the changed switch. A
    // tool of another name changes and writes nothing.
    SessionOptions& options = context.sessionOptions;
    if (tool == "miVerifyAfterWrite")
        options.VerifyAfterWrite = !options.VerifyAfterWrite;
    else if (tool == "miBackupBeforeWrite")
        options.BackupBeforeWrite = !options.BackupBeforeWrite;
    else
        return;
    WriteSessionOptions(options, context.settingsPath());  // kept in memory even if not written
    ShowSessionOptionChecks(context, pack);
}

bool OpenBackupFile(AppContext& context, const std::function<void()>& presentImage) {
    const std::string folder = StandardBackupFolder(context);
    std::error_code ec;
    // Creating the folder may fail; ec keeps that from throwing, and the dialog is opened anyway.
    std::filesystem::create_directories(folder, ec);  // the dialog then opens in it
    return OpenFile(context, presentImage, folder);
}

}  // namespace radiocps
