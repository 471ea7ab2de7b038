#pragma once
// Helpers shared by the File > Import and File > Export commands of text forms (CSV, JSON).

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/app_context.h"

namespace radiocps {

// The data file's name with `extension`, so that a text form sits beside the file it came
// from; `untitledName` while no file is open.
inline std::string PathBesideDataFile(const AppContext& context, const char* untitledName,
                                      const char* extension) {
    if (context.CurrentFileName == kUntitled) return untitledName;
    std::string path = context.CurrentFileName;
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + extension;
}

// The whole file, or nothing after telling the user it cannot be read.
inline std::optional<std::string> ReadTextFileOrTell(AppContext& context, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        context.critical(context.pick("The file cannot be read: ", "无法读取文件：") + path);
        return std::nullopt;
    }
    return text.str();
}

}  // namespace radiocps
