#pragma once
// How a finished session with a radio is shown to the person at the bench: one of a few kinds
// that each look different, a short line in the program's language, and the whole story
// (where it stopped, the backups kept, the fields a verify found different). The exchanges of
// a failed transfer are for support and stay in the session log.

#include <string>

#include "link/radio_session.h"

namespace radiocps {

enum class OutcomeKind {
    Running,
    Ok,
    Failed,        // a transfer failed, the backup could not be kept, the radio was refused
    VerifyFailed,  // written, but the radio does not hold what was written
    Cancelled,
    NotInRoster,  // the roster has no row for it: nothing was written
};

struct SessionOutcome {
    OutcomeKind kind = OutcomeKind::Running;
    std::string headline;  // "OK", "Verify failed: ...", the failure
    std::string details;   // lines: phase, backups, differing fields
};

// `notInRoster`: the session was skipped for want of a roster row (a skipped session is
// otherwise a refusal). `lang` is that of the words.
SessionOutcome DescribeOutcome(const RadioSession& session, bool notInRoster, int lang);

}  // namespace radiocps
