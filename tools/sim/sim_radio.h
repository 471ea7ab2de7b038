#pragma once
// The radio side of the clone protocol: a frame parser over the radio's 8192-byte memory.
// Frames are recognised by their first byte and length; bytes that start no frame are dropped,
// so the parser finds its way back after garbage.

#include <cstdint>
#include <vector>

#include "core/memory_image.h"

namespace radiocps::sim {

class SimRadio {
public:
    MemoryImage memory;
    std::uint8_t bandCode = 3;
    std::uint8_t firmware[2] = {0x01, 0x00};
    std::uint8_t hardware[2] = {0x01, 0x00};
    long silentAfter = -1;  // answer nothing after this many frames (-1: always answer)
    // Answer nothing from this transfer on, counted by handshakes from 1 (0: always answer),
    // from its frame `silentFromFrame` on (1: the handshake itself).
    long silentFromTransfer = 0;
    long silentFromFrame = 1;
    int corruptBlock = -1;  // a faulty cell: writes to this 16-byte block keep a wrong first byte

    struct Heard {
        bool frame = false;     // a frame ended with this byte
        bool endFrame = false;  // it was 'E'
        bool handshake = false; // it was the handshake that begins a transfer
        std::vector<std::uint8_t> reply;
    };
    Heard feed(std::uint8_t byte);

    long framesHeard() const { return frames_; }
    // Between a handshake and the end frame.
    bool programming() const { return programming_; }

private:
    Heard complete();
    std::vector<std::uint8_t> pending_;
    bool programming_ = false;  // after a handshake, until the end frame
    long frames_ = 0;
    long transfers_ = 0;
    long transferFrames_ = 0;  // frames of the current transfer, its handshake being the first
};

// "1.23" -> {0x01, 0x23}: each part 0-99 as two decimal digits in one byte.
bool ParseVersion(const char* text, std::uint8_t out[2]);

}  // namespace radiocps::sim
