#pragma once
// What a session with a radio tells a record of sessions (the fleet register): who, where,
// which radio, what was done and how it ended, and the images it read and wrote. The link
// layer knows nothing of where the record is kept: a caller hands a RadioSession a recorder.

#include <cstdint>
#include <optional>
#include <string>

#include "core/memory_image.h"

namespace radiocps {

// What the caller knows of a session before it starts.
struct SessionFacts {
    std::string command;         // "read", "write", "verify", "info", "restore", "bench"
    std::string port;            // as the user gave it: "1", "/dev/ttyUSB0"
    std::string device;          // the device it opens
    std::string operatorName;    // the login name
    std::string bench;           // the host name
    std::string programVersion;  // "radiocps-cli 1.0.5"
    std::string rosterFile;      // write with a roster: its path and SHA-256
    std::string rosterSha256;
    int rosterRow = 0;            // the roster's line the radio took; 0: none
    std::string rosterValues;     // "column=value" lines the radio was given
    std::int64_t sourceSession = 0;  // restore: the session whose held image is written
};

struct SessionRecord {
    std::int64_t id = 0;      // 0 until the record was first kept
    std::string startedUtc;   // "2026-12-17T16:00:11Z"
    SessionFacts facts;
    std::string esn;          // the bytes the radio reported
    std::string firmware, hardware;
    std::string result;       // "running" until the session ends, then its result words
    std::string phase;        // the step that failed: "identity", "backup", "read", ...
    double seconds = 0;
    std::string writtenUtc;              // when the write began; empty: nothing was written
    std::optional<MemoryImage> held;     // what the radio held (a backup or a read)
    std::optional<MemoryImage> written;  // what was (or was being) written
};

class SessionRecorder {
public:
    virtual ~SessionRecorder() = default;
    // Keeps the record with its images, all or nothing: a new row when its id is 0 (the id is
    // set then), else its row again. Empty when kept, else why not (nothing was kept).
    virtual std::string record(SessionRecord& record) = 0;
};

// Login name and host name of this process, for SessionFacts.
std::string CurrentOperatorName();
std::string CurrentBenchName();
// "2026-12-17T16:00:11Z" for now.
std::string UtcTimeNow();

// Hex SHA-256 of the image's 8192 bytes.
std::string ImageSha256(const MemoryImage& image);
// The same with the identity blocks (ESN and hardware text) left out, as 0xFF: one image read
// from a radio and saved to a file has this key in both, whichever ESN the file was given.
std::string ImageContentSha256(const MemoryImage& image);

}  // namespace radiocps
