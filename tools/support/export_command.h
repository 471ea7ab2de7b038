#pragma once
// radiocps-cli export FILE.dat [--lang en|zh]: the data file as JSON on `out`.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

// Arguments after the command name. Returns the exit code: 0 on success, 66 when the file
// cannot be read or is no data file (the program's message on `err`, nothing on `out`), as the
// other commands, 64 for bad usage.
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
