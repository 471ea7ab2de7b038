#pragma once
// Probes the numbered ports for the port dialog and `radiocps-cli ports`: each
// device is looked up (file, owning group, link target), opened and closed
// once, and matched with what the system's serial port list reports of it.

#include <string>
#include <vector>

#include "link/port_report.h"

namespace radiocps {

// Port n's device from the settings file at iniPath ([Ports], else the default
// list).
std::vector<PortFacts> ProbePorts(const std::string& iniPath);

// One device; an empty device gives a port with nothing assigned.
PortFacts ProbePort(int port, const std::string& device);

}  // namespace radiocps
