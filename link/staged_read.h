#pragma once
// A read from the radio that reaches an image only when it has completed. The blocks arrive
// in a copy of the image, so the bytes no read covers (the ESN block, 0x1800 on) and the band
// limits the model check compares stay the image's own; commit() then puts the copy in place.
// A read that fails, is cancelled or never starts leaves the image and its snapshot as they
// were. Every full read goes through one: start the engine on scratch(), commit on completion.

#include "core/memory_image.h"

namespace radiocps {

class StagedRead {
public:
    explicit StagedRead(MemoryImage& target) : target_(target) {
        scratch_.bytes() = target.bytes();
    }

    // Where the engine reads to.
    MemoryImage& scratch() { return scratch_; }
    // The image the read is for.
    MemoryImage& target() { return target_; }

    // Puts the bytes read into the target; its snapshot is left to the caller.
    void commit() { target_.bytes() = scratch_.bytes(); }

private:
    MemoryImage& target_;
    MemoryImage scratch_;
};

}  // namespace radiocps
