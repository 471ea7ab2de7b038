#pragma once
// A radio behind a fake serial line: answers each frame from its own memory, one reply chunk
// per receive tick.

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "core/band_limits.h"
#include "core/memory_image.h"
#include "tests/support/fake_serial_link.h"

namespace radiocps::testing {

using Bytes = std::vector<std::uint8_t>;

struct FakeRadio {
    MemoryImage memory;
    std::uint8_t bandCode = 3;
    Bytes version{0x01, 0x23, 0x00, 0x02, 0x05};  // firmware 1.23, hardware 2.5
    bool echo = false;
    int chunks = 1;      // a reply is split over this many receive ticks
    int delayTicks = 0;  // empty receive ticks before the reply starts
    int frames = 0;      // frames heard so far
    std::function<bool(int frameIndex, const Bytes& frame)> silent = [](int, const Bytes&) {
        return false;
    };
    std::deque<Bytes> pending;  // what arrives at each coming receive tick

    FakeRadio() {
        memory.fill({0, 0x1FFF}, 0xFF);
        WriteBandLimits(LimitsForBandType(kBandBoth), memory);
    }

    Bytes replyTo(const Bytes& f) {
        switch (f[0]) {
            case 0x02:
                return {0x06};
            case 'M':
                return Bytes{'F',        bandCode,   version[0], version[1],
                             version[2], version[3], version[4]};
            case 'E':
                return {};
            case 'R': {
                Bytes r(f.begin(), f.begin() + 4);
                r[0] = 'W';
                const int address = (f[1] << 8) | f[2];
                for (int i = 0; i < f[3]; ++i) r.push_back(memory.at(address + i));
                return r;
            }
            case 'W': {
                const int address = (f[1] << 8) | f[2];
                for (int i = 0; i < 16; ++i) memory.set(address + i, f[4 + i]);
                return {0x06};
            }
        }
        return {};
    }

    void hear(const Bytes& frame) {
        const int index = frames++;
        Bytes all = echo ? frame : Bytes{};
        if (!silent(index, frame)) {
            Bytes reply = replyTo(frame);
            all.insert(all.end(), reply.begin(), reply.end());
        }
        pending.clear();
        for (int i = 0; i < delayTicks; ++i) pending.push_back({});
        const std::size_t per = (all.size() + chunks - 1) / std::max(chunks, 1);
        for (std::size_t at = 0; at < all.size(); at += per)
            pending.push_back(
                Bytes(all.begin() + at, all.begin() + std::min(all.size(), at + per)));
    }
};

}  // namespace radiocps::testing
