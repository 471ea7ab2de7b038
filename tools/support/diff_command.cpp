/*
 * Compares two data files and prints the differences as text or JSON. The arguments are sorted
 * into paths and the --json switch, both images are loaded, and one ImageDiff supplies both the
 * report and the exit code, so the two cannot disagree.
 */
#include "tools/support/diff_command.h"

#include "core/data_file.h"
#include "core/string_table.h"
#include "interchange/image_diff.h"
#include "tools/support/command_help.h"
#include "tools/support/standard_output.h"

namespace radiocps {

namespace {
// Kept apart from 0 to 2, which carry the outcome of a comparison.
constexpr int kExitUsage = 64;
}  // namespace

int RunDiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    bool json = false;
    // --json may stand anywhere. An empty argument or a lone "-" is refused as wrong use.
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else if (!arg.empty() && arg[0] != '-')
            paths.push_back(arg);
        else {
            err << FormatCommandUsage("diff");
            return kExitUsage;
        }
    }
    if (paths.size() != 2) {
        err << FormatCommandUsage("diff");
        return kExitUsage;
    }
    MemoryImage images[2];
    // The first file that fails ends the run, before anything is printed to `out`.
    for (int k = 0; k < 2; ++k) {
        if (auto error = ReadImageFile(paths[std::size_t(k)], images[k].bytes(), kEnglish)) {
            err << "radiocps-cli diff: " << paths[std::size_t(k)] << ": " << *error << "\n";
            return kDiffExitBadFile;
        }
    }
    const ImageDiff diff = DiffImages(images[0], images[1]);
    // Output that is lost is a file that cannot be written, not a difference.
    return PrintOutput(out, err, "diff",
                       json ? FormatDiffJson(diff).dump(2) + "\n" : FormatDiffText(diff),
                       diff.empty() ? kDiffExitEqual : kDiffExitDifferent, kDiffExitBadFile);
}

}  // namespace radiocps
