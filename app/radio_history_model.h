#pragma once
// What Program > Radio History shows, without widgets: the radios of the fleet register (ESN,
// last seen, last result, number of sessions), filtered by a typed text, and the sessions of
// the radio chosen, newest first, with the images they read and wrote.

#include <optional>
#include <string>
#include <vector>

#include "register/fleet_register.h"

namespace radiocps {

class RadioHistoryModel {
public:
    RadioHistoryModel(FleetRegister& reg, int lang) : reg_(reg), lang_(lang) {}

    // Lists the radios whose ESN holds `filter` (any letter case); no radio is chosen then.
    // Empty, or why the register could not be read.
    std::string setFilter(const std::string& filter);
    // Chooses radio `index` of the list and lists its sessions. Empty, or why not.
    std::string chooseRadio(int index);

    const std::vector<RadioSummary>& radios() const { return radios_; }
    const std::vector<RegisterSession>& sessions() const { return sessions_; }

    std::vector<std::string> radioHeadings() const;
    std::vector<std::string> radioCells(int index) const;
    std::vector<std::string> sessionHeadings() const;
    std::vector<std::string> sessionCells(int index) const;

    // The image session `index` wrote, else the one it read from the radio; nullopt with
    // `error` set when it has none or the register cannot give it.
    std::optional<MemoryImage> imageOf(int index, std::string& error) const;
    // "session 812 (SN-1234, 2026-12-17T10:00:00Z)": how the image is named in messages.
    std::string imageName(int index) const;

    // Whether Restore to Radio can write back what the radio held before session `index`: the
    // session kept that image.
    bool canRestore(int index) const;
    // "Write to the radio ... what SN-1234 held before session 812?": the question asked first.
    std::string restoreQuestion(int index, const std::string& port) const;

    // The chosen radio's sessions as CSV, as radiocps-cli history --csv prints them. Empty,
    // or the system's description of the error.
    std::string exportCsv(const std::string& path) const;

private:
    const char* pick(const char* english, const char* chinese) const {
        return lang_ ? chinese : english;
    }

    FleetRegister& reg_;
    int lang_;
    std::vector<RadioSummary> radios_;
    std::vector<RegisterSession> sessions_;
};

}  // namespace radiocps
