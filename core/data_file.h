#pragma once
// Data files: the 8192 bytes of the image in address order, no header.

#include <optional>
#include <string>

#include "core/memory_image.h"

namespace radiocps {

struct AppContext;

// Writes the image to path. The old file is replaced atomically (a temporary file in the same
// folder, flushed, then renamed over it), so a failed save leaves the old file whole.
// Returns the system's description of the error, or none on success. Takes no snapshot.
std::optional<std::string> SaveImageFile(const MemoryImage& image, const std::string& path);

// Reads a data file into bytes; returns the error text (the system's description, or
// "Incorrect File Type." for a file of the wrong size), or none on success.
std::optional<std::string> ReadImageFile(const std::string& path, MemoryImage::Bytes& out, int lang);

// Loads a data file into the context's image and takes the snapshot. On any failure shows a
// critical message titled SoftName, changes nothing and gives false.
bool LoadImageFile(AppContext& context, const std::string& path);

// LoadImageFile of the default data file beside the program.
bool LoadDefaultFile(AppContext& context);

}  // namespace radiocps
