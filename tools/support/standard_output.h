#pragma once
// Where a command writes: what it prints to standard output, checked (a full disk or a closed
// pipe is a failure to report, not a success), and an -o file that is not its own input.

#include <ostream>
#include <string>

namespace radiocps {

// The exit status of a command whose standard output cannot be written, as for an -o file.
inline constexpr int kExitOutputUnwritten = 73;

// Prints `text` to `out` and flushes it. When it cannot all be written, says so on `err`
// ("radiocps-cli COMMAND: standard output cannot be written") and gives `failed`; else `status`.
int PrintOutput(std::ostream& out, std::ostream& err, const std::string& command,
                const std::string& text, int status, int failed = kExitOutputUnwritten);

// True, after saying so on `err`, when the -o file `output` is the file `input` the command reads
// (the same file however it is spelled): writing it would replace the input. "-" (standard
// input) is no file.
bool OutputIsInput(const std::string& output, const std::string& input, std::ostream& err,
                   const std::string& command);

}  // namespace radiocps
