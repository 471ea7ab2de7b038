// Arbitrary text as Radio.INI: reading never fails, and writing one key then reading it back
// gives the value written while every other key keeps its value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* keys[] = {"SoftName", "Date ", "Lang", "Port", "ComInterval[ms]", "ComRecvCount "};
    std::string before[6];
    for (int i = 0; i < 6; ++i) before[i] = radiocps::ReadSettingFromText(text, "Setup", keys[i]);

    const std::string written = radiocps::WriteSettingToText(text, "Setup", "Port", "7");
    if (radiocps::ReadSettingFromText(written, "Setup", "Port") != "7") std::abort();
    for (int i = 0; i < 6; ++i) {
        if (i == 3) continue;
        if (radiocps::ReadSettingFromText(written, "Setup", keys[i]) != before[i]) std::abort();
    }
    return 0;
}
