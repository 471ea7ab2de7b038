#pragma once
// How large a text an import reads. A whole configuration as JSON is under 100 KB and a list of
// all 200 channels about 30 KB, so a larger file is no configuration of this radio: it is
// refused before it is parsed, which would only cost time and memory.

#include <cstddef>
#include <string>

#include "core/string_table.h"

namespace radiocps {

inline constexpr std::size_t kLargestImportText = 1024 * 1024;

inline std::string TooLargeImportText(int lang) {
    return Pick(lang, "the file is larger than 1 MB: no configuration of this radio is that large",
                "文件大于 1 MB：本电台的配置没有这么大");
}

}  // namespace radiocps
