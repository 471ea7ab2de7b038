#pragma once
// radiocps-cli ports [--lang en|zh]: the port dialog's table: ports 1-20, the
// device behind each, what the system reports of it, whether a cable is there,
// and why a port cannot be opened.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

int RunPortsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
