#pragma once
// Replacing a file so that a failure leaves the old one whole: the bytes go to a temporary
// file in the same folder, are flushed, and the temporary file is renamed over the target.
// A path that is a symbolic link is written through: the file it names is replaced.

#include <cstddef>
#include <optional>
#include <string>

namespace radiocps {

// The system's description of the error, or none on success.
std::optional<std::string> WriteFileAtomically(const std::string& path, const void* data,
                                               std::size_t size);

}  // namespace radiocps
