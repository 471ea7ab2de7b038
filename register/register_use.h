#pragma once
// The register a command or a window records into: --register (the command line only), else
// RADIOCPS_REGISTER, else Register= in Radio.INI, else the default file.

#include <memory>
#include <string>

#include "core/app_context.h"
#include "register/fleet_register.h"

namespace radiocps {

// nullptr, with `error` saying why, when it cannot be used.
std::unique_ptr<FleetRegister> OpenRegister(const AppContext& context, const std::string& option,
                                            std::string& error);

// What this program knows of a session at its start: command, port, device, operator, bench
// and its own name and version.
SessionFacts ProgramSessionFacts(const AppContext& context, const std::string& command,
                                 const std::string& port, const std::string& device);

// Stands in for a register that cannot be used: every record fails with why, so a write
// stops before anything is sent and a read goes on unrecorded.
class UnusableRegister : public SessionRecorder {
public:
    explicit UnusableRegister(std::string why) : why_(std::move(why)) {}
    std::string record(SessionRecord&) override { return why_; }

private:
    std::string why_;
};

}  // namespace radiocps
