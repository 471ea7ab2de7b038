#pragma once
// The start of the program before its main window opens, and its end after the main window
// agreed to close.

#include <string>

#include "core/app_context.h"

namespace radiocps {

// Settings from Radio.INI in the folder, the folder itself, "Untitled", the tone list in the
// language just read, and the radio identity texts.
void StartProgram(AppContext& context, const std::string& appFolder);

// Writes the language and the port back to Radio.INI; nothing else is written.
void ExitProgram(const AppContext& context);

}  // namespace radiocps
