/*
 * Turns a stream of single bytes into frames of the clone protocol and answers them from the
 * radio's memory. feed gathers bytes in pending_ until the first byte and the length show that a
 * frame is whole; complete then carries it out and returns the reply with flags for the caller. A
 * handshake turns programming mode on and an end frame turns it off, and outside that mode only a
 * handshake can start a frame.
 */
#include "tools/sim/sim_radio.h"

#include <cstdlib>
#include <cstring>

namespace radiocps::sim {

namespace {

const std::uint8_t kHandshake[] = {0x02, 'P', 'R', 'O', 'G', 'R', 'A'};

}  // namespace

SimRadio::Heard SimRadio::feed(std::uint8_t byte) {
    if (pending_.empty()) {
        const bool starts = byte == kHandshake[0] ||
                            (programming_ && (byte == 'R' || byte == 'W' || byte == 'M' || byte == 'E'));
        if (!starts) return {};
    }
    pending_.push_back(byte);
    const std::size_t n = pending_.size();
    switch (pending_[0]) {
        case 0x02:
            // Each byte is checked as it arrives. The byte that breaks a handshake may begin a new
            // one, so in 02 50 02 the last byte is fed again. That goes one level deep, since
            // pending_ is then empty and 0x02 matches.
            if (pending_[n - 1] != kHandshake[n - 1]) {
                pending_.clear();
                return byte == kHandshake[0] ? feed(byte) : Heard{};
            }
            return n == sizeof kHandshake ? complete() : Heard{};
        case 'R': return n == 4 ? complete() : Heard{};
        // The fourth byte is the data count, so it is read only once it is there. A count of 16
        // makes a frame of 20 bytes.
        case 'W': return n >= 4 && n == 4u + pending_[3] ? complete() : Heard{};
        case 'M': return n == 2 ? complete() : Heard{};
        case 'E': return complete();
    }
    pending_.clear();
    return {};
}

SimRadio::Heard SimRadio::complete() {
    std::vector<std::uint8_t> frame;
    // The swap also empties pending_, so the next byte starts a new frame.
    frame.swap(pending_);
    Heard heard;
    heard.frame = true;
    ++frames_;
    if (frame[0] == kHandshake[0]) {
        ++transfers_;
        transferFrames_ = 0;
    }
    ++transferFrames_;
    // Silence comes after counting but before the frame is carried out, so an unanswered write
    // does not reach memory and an unanswered handshake does not turn programming on.
    if (silentAfter >= 0 && frames_ > silentAfter) return heard;
    // With transfer 3 and frame 60, transfers 1 and 2 are answered in full, transfer 3 up to its
    // frame 59, and later ones not at all.
    if (silentFromTransfer > 0 &&
        (transfers_ > silentFromTransfer ||
         (transfers_ == silentFromTransfer && transferFrames_ >= silentFromFrame)))
        return heard;
    // High byte first: 0x0F, 0x80 gives 0x0F80. Frames 'M' and 'E' are too short to hold an
    // address.
    const std::size_t address = frame.size() >= 3 ? (std::size_t(frame[1]) << 8) | frame[2] : 0;
    switch (frame[0]) {
        case 0x02:
            programming_ = true;
            heard.handshake = true;
            heard.reply = {0x06};
            break;
        case 'R':
            heard.reply = {'W', frame[1], frame[2], frame[3]};
            for (std::size_t i = 0; i < frame[3]; ++i) heard.reply.push_back(memory.at(address + i));
            break;
        case 'W':
            for (std::size_t i = 0; i < frame[3]; ++i) memory.set(address + i, frame[4 + i]);
            // Runs after the store so that the inverted byte stays: 0x12 becomes 0xED. The reply
            // still reports success, so the error shows only on reading back.
            if (corruptBlock >= 0 && address == std::size_t(corruptBlock) * 16)
                memory.set(address, std::uint8_t(~frame[4]));
            heard.reply = {0x06};
            break;
        case 'M':
            heard.reply = {'F', bandCode, firmware[0], firmware[1], 0x00, hardware[0], hardware[1]};
            break;
        case 'E':
            programming_ = false;
            heard.endFrame = true;
            break;
    }
    return heard;
}

bool ParseVersion(const char* text, std::uint8_t out[2]) {
    const char* dot = std::strchr(text, '.');
    if (!dot) return false;
    char* end = nullptr;
    const long major = std::strtol(text, &end, 10);
    // The digits must run right up to the dot, with at least one before it. out is written only
    // when both parts are good.
    if (end != dot || dot == text) return false;
    const long minor = std::strtol(dot + 1, &end, 10);
    if (*end != '\0' || end == dot + 1) return false;
    if (major < 0 || major > 99 || minor < 0 || minor > 99) return false;
    out[0] = std::uint8_t((major / 10) << 4 | (major % 10));
    out[1] = std::uint8_t((minor / 10) << 4 | (minor % 10));
    return true;
}

}  // namespace radiocps::sim
