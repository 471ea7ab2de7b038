#pragma once
// radiocps-cli history: the sessions the fleet register holds, newest first, and the images
// they read and wrote.
//
//   history [ESN] [--since YYYY-MM-DD] [--json|--csv] [--register R]
//   history --session ID --held|--written -o FILE.dat [--register R]
//
// Exit codes: 0 listed or written; 64 usage; 66 the register cannot be used or holds no such
// session or image; 73 FILE.dat cannot be written.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

int RunHistoryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
