#include "tools/support/standard_output.h"

#include <cerrno>
#include <cstring>

namespace radiocps {

int PrintOutput(std::ostream& out, std::ostream& err, const std::string& command,
                const std::string& text, int status, int failed) {
    errno = 0;
    out << text;
    out.flush();
    if (out) return status;
    const int why = errno;
    err << "radiocps-cli " << command << ": standard output cannot be written"
        << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
    return failed;
}

}  // namespace radiocps
