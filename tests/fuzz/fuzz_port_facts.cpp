// Arbitrary system files behind a port (the group and user files, the process's status, a
// lock file, an adapter's ids and strings, a program's name): reading them never fails, no
// blocker advises joining root, and no text for the user holds a control character.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/blocker_text.h"
#include "link/port_examine.h"

namespace {

namespace fs = std::filesystem;

// A tree made once per run: a USB adapter on ttyUSB0 held by program 77 and locked by it.
const std::string& Tree() {
    static const std::string root = [] {
        std::string pattern = (fs::temp_directory_path() / "radiocps-fuzz-XXXXXX").string();
        const std::string r = ::mkdtemp(pattern.data());
        const std::string usb = r + "/sys/devices/usb1/1-1";
        fs::create_directories(usb + "/1-1:1.0/ttyUSB0/tty/ttyUSB0");
        fs::create_directories(r + "/sys/class/tty");
        fs::create_symlink("../../devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0",
                           r + "/sys/class/tty/ttyUSB0");
        fs::create_symlink("../..", usb + "/1-1:1.0/ttyUSB0/tty/ttyUSB0/device");
        fs::create_directories(r + "/dev");
        std::ofstream(r + "/dev/ttyUSB0");
        fs::create_directories(r + "/proc/77/fd");
        fs::create_symlink("/dev/ttyUSB0", r + "/proc/77/fd/3");
        fs::create_directories(r + "/proc/self");
        fs::create_directories(r + "/etc");
        fs::create_directories(r + "/run/lock");
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radiocps;
    const std::string root = Tree();
    const char* files[] = {"/etc/group",     "/etc/passwd",  "/proc/self/status",
                           "/run/lock/LCK..ttyUSB0", "/proc/77/comm",
                           "/sys/devices/usb1/1-1/idVendor", "/sys/devices/usb1/1-1/idProduct",
                           "/sys/devices/usb1/1-1/bcdDevice", "/sys/devices/usb1/1-1/serial"};
    // The input's parts, split at NUL bytes, one file each.
    std::size_t at = 0;
    for (const char* file : files) {
        std::size_t end = at;
        while (end < size && data[end] != 0) ++end;
        std::ofstream(root + file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + at), std::streamsize(end - at));
        at = end < size ? end + 1 : end;
    }
    const SystemRoot system(root);
    const auto programs = ReadPrograms(system, true);
    for (PortOpen open : {PortOpen::Ok, PortOpen::Missing, PortOpen::PermissionDenied,
                          PortOpen::Busy}) {
        for (const std::string device : {"/dev/ttyUSB0", "/dev/ttyUSB9"}) {
            PortFacts facts;
            facts.port = 1;
            facts.device = device;
            facts.open = open;
            ExaminePort(system, facts, programs, 1);
            NoteKeptCable(facts, CableIdentity(facts.cable));
            for (int lang : {0, 1}) {
                const PortRow row = DescribePort(facts, lang);
                std::vector<std::string> texts = row.advice;
                texts.push_back(row.status);
                texts.push_back(row.device);
                for (const std::string& text : texts) {
                    if (text.find("adduser $USER root") != std::string::npos) std::abort();
                    for (char c : text)
                        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
                }
            }
        }
    }
    return 0;
}
