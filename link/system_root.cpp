/*
 * Reads files, links and folders beneath a chosen root, so the same code works on a live system
 * and on a copied tree. The methods take paths as the system names them and send them through
 * path(); canonical() also turns its result back into a system path. Failed lookups come back as
 * none, false or an empty list.
 */
#include "link/system_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace radiocps {

namespace fs = std::filesystem;

SystemRoot::SystemRoot(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    // Only an empty root comes to this: "/" keeps its one slash through the loop, and isSystem()
    // relies on that spelling.
    if (root_.empty()) root_ = "/";
}

std::string SystemRoot::path(const std::string& systemPath) const {
    if (isSystem()) return systemPath;
    return root_ + (systemPath.starts_with('/') ? "" : "/") + systemPath;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t cap) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the program's controlling one. The kind of file is checked
    // afterwards, on the descriptor that is then read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // From here an empty file gives empty text, not none; a read error later keeps what came
        // before it.
        text.emplace();
        char buffer[8192];
        while (text->size() < cap) {
            const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, cap - text->size()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text->append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    return text;
}

std::optional<std::string> SystemRoot::readText(const std::string& systemPath) const {
    // /etc/group and /etc/passwd of a large site run to many kilobytes; a cap keeps a strange
    // file from costing much.
    std::optional<std::string> read = ReadRegularFile(path(systemPath), 1 << 20);
    if (!read) return std::nullopt;
    std::string text = std::move(*read);
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    return text.substr(first);
}

std::optional<std::string> SystemRoot::readLink(const std::string& systemPath) const {
    std::error_code ec;
    const fs::path target = fs::read_symlink(path(systemPath), ec);
    if (ec) return std::nullopt;
    return target.string();
}

std::vector<std::string> SystemRoot::list(const std::string& systemPath) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path(systemPath), ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool SystemRoot::exists(const std::string& systemPath) const {
    std::error_code ec;
    return fs::exists(path(systemPath), ec);
}

std::optional<std::string> SystemRoot::canonical(const std::string& systemPath) const {
    std::error_code ec;
    const std::string found = fs::canonical(path(systemPath), ec).string();
    if (ec) return std::nullopt;
    if (isSystem()) return found;
    // `found` has its links resolved, so the root must be too before they are compared. With base
    // "/tmp/tree", "/tmp/tree/sys/x" gives "/sys/x"; the slash in the comparison keeps
    // "/tmp/tree2" out.
    const std::string base = fs::canonical(root_, ec).string();
    if (ec || !found.starts_with(base + "/")) return std::nullopt;
    return found.substr(base.size());
}

std::string WithoutControls(std::string text) {
    // The cast keeps bytes of 0x80 and up, as in UTF-8 names, from counting as negative and so as
    // controls.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace radiocps
