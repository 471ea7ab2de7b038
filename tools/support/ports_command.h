#pragma once
// radiocps-cli ports [--lang en|zh] [--json]: the port dialog's table: ports 1-20, the
// device behind each, what the system reports of it, whether a cable is there, the cable the
// port keeps, and why a port cannot be opened with the fix; or every fact as JSON.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

// The report of the ports of the settings file at iniPath (an application object must exist).
void PrintPortsReport(const std::string& iniPath, int lang, bool json, std::ostream& out);

int RunPortsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
