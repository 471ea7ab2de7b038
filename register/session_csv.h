#pragma once
// Sessions of the register as CSV, as radiocps-cli history --csv prints them and Radio
// History's Export CSV writes them.

#include <string>
#include <vector>

#include "register/fleet_register.h"

namespace radiocps {

// A heading line, then one line per session.
std::string SessionsCsv(const std::vector<RegisterSession>& sessions);

}  // namespace radiocps
