/*
 * Turns a path, or "-" for standard input, into either its text or the reason it cannot be read.
 */
#include "interchange/import_text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "interchange/import_limits.h"

namespace radiocps {

namespace {

// At most one byte more than an import takes, so that it can say the text is too large.
std::string readUpToLimit(std::istream& in) {
    std::string text(kLargestImportText + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A text shorter than the buffer sets eofbit and failbit, not badbit, so the caller tests
    // bad() and accepts it.
    text.resize(std::size_t(in.gcount()));
    return text;
}

}  // namespace

ImportText ReadImportText(const std::string& path, std::istream& standardInput, int lang) {
    const std::string unreadable = Pick(lang, "cannot be read", "无法读取");
    if (path == "-") {
        std::string text = readUpToLimit(standardInput);
        if (standardInput.bad()) return {std::nullopt, unreadable};
        return {std::move(text), {}};
    }
    std::error_code error;
    // The error code keeps this from throwing; a missing path yields false and gets its reason
    // from errno after the open.
    if (std::filesystem::is_directory(path, error))
        return {std::nullopt, Pick(lang, "is a folder", "是文件夹")};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, std::strerror(errno)};
    std::string text = readUpToLimit(in);
    if (in.bad()) return {std::nullopt, unreadable};
    return {std::move(text), {}};
}

}  // namespace radiocps
