#pragma once
// radiocps-cli csv-export FILE.dat [-o OUT.csv]
// radiocps-cli csv-import LIST.csv [--base FILE.dat] [--skip-invalid] -o OUT.dat
//
// Exit codes: 0 success, 64 bad usage, 65 a list with errors (nothing written), 66 an input
// file that cannot be read, 73 an output file that cannot be written.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

int RunCsvExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCsvImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
