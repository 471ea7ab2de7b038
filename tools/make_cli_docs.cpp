// Writes what the build installs about radiocps-cli from the program's own help: the manual
// page (from its template), the bash completion script and the configuration's JSON Schema.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "interchange/json_schema.h"
#include "tools/support/cli_completion.h"
#include "tools/support/cli_manual.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::cerr << "make-cli-docs: " << path << ": cannot be written\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "manual" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string page{std::istreambuf_iterator<char>(in), {}};
        const std::string filled = radiocps::FillManualPage(page);
        if (filled.empty()) {
            std::cerr << "make-cli-docs: " << argv[2] << ": no line for the commands\n";
            return 1;
        }
        return Write(argv[3], filled) ? 0 : 1;
    }
    if (what == "completion" && argc == 3)
        return Write(argv[2], radiocps::FormatBashCompletion()) ? 0 : 1;
    if (what == "schema" && argc == 3)
        return Write(argv[2], radiocps::ConfigurationSchema().dump(2) + "\n") ? 0 : 1;
    std::cerr << "usage: make-cli-docs manual TEMPLATE.1 OUT.1 | completion OUT | schema OUT\n";
    return 64;
}
