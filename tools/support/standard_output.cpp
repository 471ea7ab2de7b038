/*
 * Guards a command's output: PrintOutput turns a failed write into an exit code, and OutputIsInput
 * refuses an output that is the input.
 */
#include "tools/support/standard_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace radiocps {

int PrintOutput(std::ostream& out, std::ostream& err, const std::string& command,
                const std::string& text, int status, int failed) {
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    out << text;
    // Buffered text may fail only when flushed, so the stream is tested afterwards.
    out.flush();
    if (out) return status;
    // Saved before writing to `err`, which may change errno.
    const int why = errno;
    err << "radiocps-cli " << command << ": standard output cannot be written"
        << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
    return failed;
}

bool OutputIsInput(const std::string& output, const std::string& input, std::ostream& err,
                   const std::string& command) {
    if (input == "-") return false;
    std::error_code error;
    // The same device and inode; an output that does not exist yet is no input.
    if (!std::filesystem::equivalent(output, input, error) || error) return false;
    err << "radiocps-cli " << command << ": -o " << output << " is " << input
        << " itself, which it would replace; give another output file\n";
    return true;
}

}  // namespace radiocps
