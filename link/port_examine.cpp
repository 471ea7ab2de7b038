/*
 * Puts a port's cable facts and the diagnosis of its open outcome together in one PortFacts.
 * OpenFailureText runs the same examination on a temporary PortFacts, so a session's message and
 * the port list name the same cause.
 */
#include "link/port_examine.h"

#include "link/blocker_text.h"

namespace radiocps {

void ExaminePort(const SystemRoot& root, PortFacts& facts,
                 const std::vector<RunningProgram>& programs, long self) {
    if (!facts.device.empty()) {
        facts.cable = ReadCableFacts(root, facts.device);
        NoteSharedSerial(root, facts.cable);
    }
    // Runs after the cable is read, since the diagnosis takes the cable as input.
    PortDiagnosis d = DiagnosePort(root, facts.device, facts.open, facts.cable, programs, self);
    facts.blockers = std::move(d.blockers);
    facts.notes = std::move(d.notes);
}

std::string OpenFailureText(const SystemRoot& root, const std::string& device, PortOpen open,
                            const std::string& fallback, long self, int lang) {
    // Neither outcome is looked into further, so the process table is not read for them.
    if (open == PortOpen::Ok || open == PortOpen::Failed) return fallback;
    PortFacts facts;
    facts.device = device;
    facts.open = open;
    // The open devices of every program only when the port is held: that is what they tell.
    const bool held = open == PortOpen::Busy || open == PortOpen::PermissionDenied;
    ExaminePort(root, facts, ReadPrograms(root, held), self);
    if (facts.blockers.empty()) return fallback;
    return BlockerText(facts.blockers.front(), lang);
}

}  // namespace radiocps
