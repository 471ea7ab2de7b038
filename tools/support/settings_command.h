#pragma once
// radiocps-cli --settings: which settings file, default data file and backups folder the
// programs use here; radiocps-cli --version: the program's version.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunVersionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
