#pragma once
// A port's facts from the system's device information: the cable behind its device and, for
// the outcome of opening it, what stands in the way. Plain C++ over a SystemRoot: the probe
// (link/port_facts) opens the real device and hands the outcome in; tests hand in the outcome
// a fixture tree stands for.

#include <string>
#include <vector>

#include "link/port_report.h"

namespace radiocps {

// Fills `facts.cable`, `blockers` and `notes` for `facts.open` (the device, port and open
// outcome must be set). `self` is this process's id.
void ExaminePort(const SystemRoot& root, PortFacts& facts,
                 const std::vector<RunningProgram>& programs, long self);

// The one wording of why `device` did not open (`open` as the system answered), for a
// session's message, table and log; `fallback` (the serial layer's text) when nothing is
// known of it.
std::string OpenFailureText(const SystemRoot& root, const std::string& device, PortOpen open,
                            const std::string& fallback, long self, int lang);

}  // namespace radiocps
