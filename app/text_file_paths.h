#pragma once
// Helpers shared by the File > Import and File > Export commands of text forms (CSV, JSON).

#include <optional>
#include <sstream>
#include <string>

#include "core/app_context.h"
#include "interchange/import_text_file.h"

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

// The whole file, or nothing after telling the user it cannot be read. A file larger than an
// import takes is read only so far that the import refuses it.
inline std::optional<std::string> ReadTextFileOrTell(AppContext& context, const std::string& path) {
    std::istringstream noInput;
    ImportText text = ReadImportText(path, noInput, context.lang());
    if (!text.text) {
        context.critical(context.pick("The file cannot be read: ", "无法读取文件：") + path + " (" +
                         text.error + ")");
        return std::nullopt;
    }
    return std::move(text.text);
}

}  // namespace radiocps
