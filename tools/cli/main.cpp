// radiocps-cli: the radio programming tool without windows.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 64;

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: radiocps-cli COMMAND [OPTIONS]\n"
                 "\n"
                 "commands:\n"
                 "  export FILE.dat [--lang en|zh]   print the data file as JSON, as the program shows it\n"
                 "  --help                           this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : 0;
    }
    std::fprintf(stderr, "radiocps-cli: unknown command '%s'\n", args[0].c_str());
    printUsage(stderr);
    return kExitUsage;
}
