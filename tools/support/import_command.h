#pragma once
// radiocps-cli import CONFIG.json [--base FILE.dat] [--lang en|zh] -o OUT.dat: the JSON
// document applied onto the base (default: the default data file beside the program), written
// to OUT only when the whole document is valid.
//
// Exit codes: 0 written; 65 the document has errors (every one on stderr, OUT not written);
// 66 CONFIG or the base cannot be read; 73 OUT cannot be written; 64 usage.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

inline constexpr int kImportExitDataError = 65;
inline constexpr int kImportExitNoInput = 66;
inline constexpr int kImportExitCannotCreate = 73;

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
