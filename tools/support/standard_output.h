#pragma once
// What a command prints to standard output, checked: a full disk or a closed pipe is a failure
// to report, not a success.

#include <ostream>
#include <string>

namespace radiocps {

// The exit status of a command whose standard output cannot be written, as for an -o file.
inline constexpr int kExitOutputUnwritten = 73;

// Prints `text` to `out` and flushes it. When it cannot all be written, says so on `err`
// ("radiocps-cli COMMAND: standard output cannot be written") and gives `failed`; else `status`.
int PrintOutput(std::ostream& out, std::ostream& err, const std::string& command,
                const std::string& text, int status, int failed = kExitOutputUnwritten);

}  // namespace radiocps
