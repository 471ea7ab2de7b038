#pragma once
// radiocps-cli's bash completion, written from the same table as `radiocps-cli COMMAND --help`:
// commands, options, the values of --lang and --paper, files by extension, ports from
// `radiocps-cli ports`.

#include <string>

namespace radiocps {

// The completion script, as bash-completion loads it from its completions folder.
std::string FormatBashCompletion();

}  // namespace radiocps
