#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace radiocps {

namespace {

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// An existing file keeps its permissions; a new one gets the ordinary ones, not the
// temporary file's private ones.
mode_t permissionsFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A device or a pipe is written into as it is.
std::optional<std::string> writeInto(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const bool written = writeAll(fd, static_cast<const unsigned char*>(data), size);
    const int writeError = errno;
    ::close(fd);
    if (!written) return std::strerror(writeError);
    return std::nullopt;
}

}  // namespace

// A link is written through, so that the file it names is replaced (beside itself) and the
// link stays a link.
std::filesystem::path FileWrittenThrough(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path target = path;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        const fs::path link = fs::read_symlink(target, error);
        if (error) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

std::optional<std::string> WriteFileAtomically(const std::string& linkOrPath, const void* data,
                                               std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path target = FileWrittenThrough(linkOrPath);
    const std::string path = target.string();
    // "-o /dev/null" or a named pipe takes the bytes: a superuser's rename would put a file in
    // the place of the device.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return writeInto(path, data, size);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::strerror(errno);
    const bool written =
        writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return std::strerror(writeError);
    }
    ::chmod(temp.c_str(), permissionsFor(path));
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return std::strerror(renameError);
    }
    return std::nullopt;
}

}  // namespace radiocps
