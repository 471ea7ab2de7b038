#pragma once
// The main window's commands around sessions with the radio: the two Setup switches (verify
// after writing, back up before writing) and File > Open Backup.

#include <functional>
#include <string>

#include "core/app_context.h"

namespace radiocps {

class ToolPack;

// Sets the check marks of the two switches from the settings.
void ShowSessionOptionChecks(const AppContext& context, ToolPack& pack);

// Turns the switch of the tool ("miVerifyAfterWrite" or "miBackupBeforeWrite") over, keeps it
// in Radio.INI at once and shows its check mark.
void ToggleSessionOption(AppContext& context, ToolPack& pack, const std::string& tool);

// The open dialog in the backups folder; loads the chosen file as File > Open does.
bool OpenBackupFile(AppContext& context, const std::function<void()>& presentImage);

}  // namespace radiocps
