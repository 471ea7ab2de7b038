/*
 * Picks the register's address from the option and the program's standard sources and opens it,
 * and gathers the facts a session is recorded with at its start.
 */
#include "register/register_use.h"

namespace radiocps {

std::unique_ptr<FleetRegister> OpenRegister(const AppContext& context, const std::string& option,
                                            std::string& error) {
    // Both steps report into the same `error`, so the caller finds the reason there whichever of
    // them fails.
    auto address = ChooseRegister(StandardRegisterSources(context, option), error);
    if (!address) return nullptr;
    return FleetRegister::Open(*address, error);
}

SessionFacts ProgramSessionFacts(const AppContext& context, const std::string& command,
                                 const std::string& port, const std::string& device) {
    SessionFacts facts;
    facts.command = command;
    facts.port = port;
    facts.device = device;
    facts.operatorName = CurrentOperatorName();
    facts.bench = CurrentBenchName();
    facts.programVersion = context.settings.SoftName + " " + context.VersionText;
    return facts;
}

}  // namespace radiocps
