#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/app_context.h"

namespace radiocps {

namespace {

constexpr int kMessageIncorrectFileType = 1112;

std::string systemError(int error) { return std::strerror(error); }

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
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

}  // namespace

std::optional<std::string> SaveImageFile(const MemoryImage& image, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return systemError(errno);
    const bool written = writeAll(fd, image.bytes().data(), image.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return systemError(writeError);
    }
    // The data file gets ordinary permissions, not the temporary file's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return systemError(renameError);
    }
    return std::nullopt;
}

std::optional<std::string> ReadImageFile(const std::string& path, MemoryImage::Bytes& out, int lang) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return systemError(EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) return systemError(errno ? errno : ENOENT);
    // Read one byte more than an image holds: a longer file is the wrong size.
    std::vector<char> buffer(MemoryImage::size() + 1);
    in.read(buffer.data(), std::streamsize(buffer.size()));
    if (in.bad()) return systemError(errno ? errno : EIO);
    if (std::size_t(in.gcount()) != MemoryImage::size()) return LoadText(lang, kMessageIncorrectFileType);
    std::memcpy(out.data(), buffer.data(), MemoryImage::size());
    return std::nullopt;
}

bool LoadImageFile(AppContext& context, const std::string& path) {
    MemoryImage::Bytes bytes{};
    if (auto error = ReadImageFile(path, bytes, context.lang())) {
        context.critical(*error);
        return false;
    }
    context.image.bytes() = bytes;
    context.image.TakeSnapshot();
    return true;
}

bool LoadDefaultFile(AppContext& context) {
    return LoadImageFile(context, context.defaultDataFilePath());
}

}  // namespace radiocps
