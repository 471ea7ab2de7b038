/*
 * Gathers what a session record needs from the system and the images: who runs the program, on
 * which host, the time in UTC, and the SHA-256 keys by which images are kept and compared.
 */
#include "link/session_recorder.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QSysInfo>
#include <cstdlib>
#include <ctime>

namespace radiocps {

std::string CurrentOperatorName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return entry->pw_name;
    // Reached when the effective user has no passwd entry; without USER too, the number stands in.
    if (const char* user = std::getenv("USER")) return user;
    return std::to_string(::geteuid());
}

std::string CurrentBenchName() { return QSysInfo::machineHostName().toStdString(); }

std::string UtcTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ImageSha256(const MemoryImage& image) {
    const QByteArray bytes(reinterpret_cast<const char*>(image.bytes().data()),
                           qsizetype(image.size()));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string ImageContentSha256(const MemoryImage& image) {
    // A copy, so the caller's image keeps its ESN and hardware text.
    MemoryImage content = image;
    content.fill(layout::kEsn, 0xFF);
    content.fill(layout::kHardwareVersion, 0xFF);
    return ImageSha256(content);
}

}  // namespace radiocps
