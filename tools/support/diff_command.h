#pragma once
// radiocps-cli diff A.dat B.dat [--json]: what changed from A to B, one line per field in the
// export's paths, then the bytes no field explains; --json prints the same as a JSON list.
//
// Exit codes, as diff(1): 0 the files are equal, 1 they differ, 2 a file cannot be read or is
// no data file (the message on stderr, nothing on stdout); 64 usage.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

inline constexpr int kDiffExitEqual = 0;
inline constexpr int kDiffExitDifferent = 1;
inline constexpr int kDiffExitBadFile = 2;

int RunDiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
