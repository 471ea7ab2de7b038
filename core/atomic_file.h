#pragma once
// Replacing a file so that a failure leaves the old one whole: the bytes go to a temporary
// file in the same folder, are flushed, and the temporary file is renamed over the target.
// A path that is a symbolic link is written through: the file it names is replaced. A device
// or a named pipe is not replaced but written into ("/dev/null" stays the device).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace radiocps {

// The system's description of the error, or none on success.
std::optional<std::string> WriteFileAtomically(const std::string& path, const void* data,
                                               std::size_t size);

// The file a write through `path` replaces: `path` with its symbolic links followed, even a
// link to a file that does not exist yet.
std::filesystem::path FileWrittenThrough(const std::filesystem::path& path);

}  // namespace radiocps
