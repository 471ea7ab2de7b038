#pragma once
// One write with a roster, as the programming bench and radiocps-cli write --roster both run
// it: which row each connected radio takes (by the ESN it reports, or by the port it is on),
// the image it gets (the file with its row imported) and why a radio gets none. Two radios
// that report an ESN a row names are both refused: the roster cannot tell them apart, and
// whichever answered first must not take the row (an ESN no row names leaves nothing to tell
// apart: both get what a radio without a row gets). So that they can be told, with a roster
// by ESN a radio is given its image only once every radio of the run has reported its ESN or
// ended.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interchange/roster.h"
#include "link/radio_session.h"

namespace radiocps {

// A radio of the run, as known before it answers.
struct RosterRunRadio {
    std::string port;    // as messages name it: "Com 3", "/dev/ttyUSB0"
    std::string device;  // the device that is opened
};

enum class RosterRefusal {
    None,
    NotInRoster,  // no row has its key, and radios without one get nothing
    SameEsn,      // another radio of the run reports the same ESN, and a row names it
    RowRefused,   // its row cannot be applied, or another radio has taken it
};

struct RosterChoice {
    std::optional<MemoryImage> image;  // none: the radio is not to be written
    const RosterRow* row = nullptr;
    std::vector<std::string> values;  // what the image holds at the roster's columns
    RosterRefusal refusal = RosterRefusal::None;
    std::string reason;  // why not, in the run's language
};

class RosterRun {
public:
    // Whether the roster key `key` (a port number or device) names the device `device`.
    using PortMatch = std::function<bool(const std::string& key, const std::string& device)>;
    // A last check of a chosen image for one radio (the image was read from a radio of other
    // versions, ...): the reason to refuse it, else empty.
    using Vet = std::function<std::string(std::size_t index, const RadioSession& session,
                                          const MemoryImage& image)>;

    // `roster` and `file` must outlive the run. With `fileForOthers` a radio without a row
    // gets `file` as it is. `lang` is that of the reasons.
    RosterRun(const Roster& roster, const MemoryImage& file, bool fileForOthers,
              std::vector<RosterRunRadio> radios, PortMatch portMatch, int lang = 0);

    const Roster& roster() const { return roster_; }
    std::size_t size() const { return radios_.size(); }

    // Radio `index` reported `esn` (as printable text): the radios whose choice is made now,
    // this one among them unless it waits for others to report.
    std::vector<std::size_t> reported(std::size_t index, const std::string& esn);
    // Radio `index` has ended (with or without reporting): the radios whose choice is made now
    // because they waited for it.
    std::vector<std::size_t> ended(std::size_t index);
    bool decided(std::size_t index) const { return choices_[index].has_value(); }
    const RosterChoice& choice(std::size_t index) const { return *choices_[index]; }
    // The roster rows no radio took, in roster order.
    std::vector<const RosterRow*> unused() const { return assignment_.unused(); }

    // Lets session `index` choose its target through the run (its chooseTarget), keeping the
    // row and the values it was given in its facts; `vet` may still refuse the image.
    // sessionEnded() must then be called when the session finishes, so that no other waits
    // for it for ever. `onChosen(index)` follows each choice made.
    void attach(std::size_t index, RadioSession& session, Vet vet = {});
    void sessionEnded(std::size_t index);
    std::function<void(std::size_t index)> onChosen;
    // The run is being stopped (Cancel, Ctrl-C): no more choices are made, so that a radio
    // waiting for the others' ESNs is not started on its write by another radio's ending
    // while the sessions are cancelled one by one. Call it before cancelling them.
    void cancel() { cancelled_ = true; }

private:
    std::vector<std::size_t> decideReady();
    TargetChoice targetOf(std::size_t index, const RadioSession& session);

    const Roster& roster_;
    bool byEsn_;
    std::vector<RosterRunRadio> radios_;
    PortMatch portMatch_;
    int lang_;
    RosterAssignment assignment_;
    std::vector<std::optional<std::string>> esns_;  // what each reported
    std::vector<bool> ended_;
    std::vector<std::optional<RosterChoice>> choices_;
    std::vector<RadioSession*> sessions_;
    std::vector<Vet> vets_;
    bool cancelled_ = false;
};

// The "column=value" lines a session's facts keep of what a radio was given.
std::string RosterFactsText(const Roster& roster, const std::vector<std::string>& values);

// "9,996": a count with its thousands grouped.
std::string GroupedCount(std::size_t count);

// The rows no radio took, for a window's line: "Roster rows no radio took: row 5 (SN-5), row 6
// (SN-6)"; more than `shown` are summarised: "9,996 roster rows no radio took; first: row 5
// (SN-5), ...". Empty for none.
std::string UnusedRowsLine(const std::vector<const RosterRow*>& rows, int lang,
                           std::size_t shown = 5);
// The same for the command line, a row a line: "roster rows no radio took:\n  row 5: SN-5\n",
// more than `shown` as "9,996 roster rows no radio took; the first 10:\n" and those.
std::string UnusedRowsLines(const std::vector<const RosterRow*>& rows, std::size_t shown = 10);

}  // namespace radiocps
