#pragma once
// A restore writes back what a radio held before its last write, or before a given session.
// The register says what that was; the radio answering must be the session's radio.

#include <cstdint>
#include <string>

#include "link/radio_session.h"
#include "register/fleet_register.h"

namespace radiocps {

struct RestoreTargetChoice {
    enum class Refusal { None, NothingKept, OtherRadio };
    TargetChoice target;            // the image, or none with the reason ("...: nothing written")
    Refusal refusal = Refusal::None;
    std::int64_t sourceSession = 0;  // the session whose held image is written
};

// For the radio that reported `esn` (raw bytes): the image it held before session `sessionId`
// (0: before its last write or restore), in a language for the reason.
RestoreTargetChoice ChooseRestoreTarget(FleetRegister& reg, std::int64_t sessionId,
                                        const std::string& esn, int lang = 0);

}  // namespace radiocps
