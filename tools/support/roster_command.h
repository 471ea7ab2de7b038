#pragma once
// radiocps-cli roster-check UNITS.csv [--base FILE.dat]: a roster (one row of per-radio values
// per radio) checked whole against the image it would be applied to, without any radio.
//
// Exit codes: 0 the roster can be used (warnings on stderr); 65 it has errors (each with its
// row and column on stderr); 66 the roster or the base cannot be read; 64 usage.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "interchange/roster.h"
#include "link/roster_file.h"

namespace radiocps {

int RunRosterCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

// Reads and checks the roster at `path` against `base`, printing its warnings and errors to
// `err` after `command` ("radiocps-cli write: "). Port numbers in a roster by port map to
// devices through the settings file at `settingsPath`; two rows for one device are an error.
// Warnings past the first `shownWarnings` are counted on one line (roster-check lists them
// all). None, with the exit code in `code`, when it cannot be read (66) or has errors (65).
std::optional<RosterFile> LoadRosterFile(const std::string& path, const MemoryImage& base,
                                         const std::string& settingsPath,
                                         const std::string& command, std::ostream& err,
                                         int& code, std::size_t shownWarnings = SIZE_MAX);

}  // namespace radiocps
