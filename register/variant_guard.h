#pragma once
// One bad image written to a fleet ruins a fleet: before an image goes to a radio, the
// register is asked whether it was read from a radio of other firmware or hardware. It was
// when reads (not backups) got an image of the same content (its identity left out) from
// radios of other versions only; a read of it from a radio of this radio's versions clears it.

#include <optional>
#include <string>

#include "register/fleet_register.h"

namespace radiocps {

struct VariantMismatch {
    RegisterSession source;  // the newest read of the image, from a radio of other versions
    std::string message;     // "the image was read from the radio ... this radio has ..."
};

// nullopt when the image may go to a radio of these versions (or the register cannot tell).
std::optional<VariantMismatch> FindVariantMismatch(FleetRegister& reg, const MemoryImage& image,
                                                   const std::string& firmware,
                                                   const std::string& hardware, int lang = 0);

}  // namespace radiocps
