#pragma once
// Reading the text an import is given: a file, or standard input for "-". A folder or a file
// that cannot be read is said to be so; a text longer than an import takes is read only as far
// as needed for the import to refuse it.

#include <istream>
#include <optional>
#include <string>

namespace radiocps {

struct ImportText {
    std::optional<std::string> text;  // none when it cannot be read
    std::string error;                // why, for a message after the path: "is a folder"
};

// `lang` is that of the reasons (the system's own words stay as it gives them).
ImportText ReadImportText(const std::string& path, std::istream& standardInput, int lang = 0);

}  // namespace radiocps
