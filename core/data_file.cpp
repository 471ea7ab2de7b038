/*
 * Moves the raw image between memory and disk. Loading fills a separate byte array first and
 * touches the context's image only once the read and the size check have passed, so a failed load
 * leaves image and snapshot as they were. Errors travel up as optional text, an empty optional
 * meaning success, and LoadImageFile is where they are shown.
 */
#include "core/data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/app_context.h"
#include "core/atomic_file.h"

namespace radiocps {

namespace {

constexpr int kMessageIncorrectFileType = 1112;

std::string systemError(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> SaveImageFile(const MemoryImage& image, const std::string& path) {
    return WriteFileAtomically(path, image.bytes().data(), image.size());
}

std::optional<std::string> ReadImageFile(const std::string& path, MemoryImage::Bytes& out, int lang) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return systemError(EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) return systemError(errno ? errno : ENOENT);
    // Read one byte more than an image holds: a longer file is the wrong size.
    std::vector<char> buffer(MemoryImage::size() + 1);
    // A file shorter than the buffer ends this read with eof and fail set but not bad, so it
    // passes the next test; the byte count then decides.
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
