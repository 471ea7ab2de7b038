#pragma once
// One wording for each thing that stands in the way of a port, with the exact command that
// removes it, in English and Chinese. The port list, the port window, the bench, the session
// table and the session log all say it with these words.

#include <string>

#include "link/port_blockers.h"

namespace radiocps {

// "busy: another program has it: a radiocps session (PID 4242)" (lang 0 English, 1 Chinese).
std::string BlockerText(const Blocker& blocker, int lang);

// The cause alone, as a short status: "busy: another program has it".
std::string BlockerCause(const Blocker& blocker, int lang);

}  // namespace radiocps
