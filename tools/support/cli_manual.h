#pragma once
// radiocps-cli's manual page, its commands and exit codes written as roff from the same table
// as `radiocps-cli COMMAND --help`.

#include <string>

namespace radiocps {

// The sections COMMANDS and EXIT STATUS of the manual page.
std::string FormatManualSections();

// `page` with its comment line ".\" the commands and their exit codes, from the program's
// help" replaced by those sections; empty when it lacks that line.
std::string FillManualPage(const std::string& page);

}  // namespace radiocps
