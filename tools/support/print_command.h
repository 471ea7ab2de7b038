#pragma once
// radiocps-cli print FILE.dat -o SHEET.pdf [--lang en|zh] [--paper a4|letter]: the channel
// sheet the program prints, written as a PDF file without windows.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

// Arguments after the command name. Returns the exit code: 0 written, 1 when the data file
// cannot be loaded or the PDF cannot be written (the reason on `err`), 64 for bad usage.
int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
