/*
 * Runs one programming session per port and turns what each session reports into the BenchRadio
 * records a window shows. A roster choice made beforehand decides what start() writes: it checks
 * the ports, reads the roster again, builds all the runners and then starts them. From there
 * control comes back through the runners' signals, which update the radio at their index and end
 * in conclude(). radios_, runners_, started_ and logRows_ run in parallel, one entry per port in
 * the order given, and stay until the next start() that gets past its checks.
 */
#include "app/programming_bench.h"

#include <QElapsedTimer>
#include <ctime>

#include "link/port_names.h"
#include "core/printable_text.h"
#include "link/standard_folders.h"
#include "register/register_use.h"
#include "register/variant_guard.h"

namespace radiocps {

namespace {

// The clock starts at the first call, so a reading means nothing alone. Only the difference of two
// counts, as between started_ and the reading in conclude().
std::int64_t Now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.nsecsElapsed();
}

}  // namespace

ProgrammingBench::ProgrammingBench(const AppContext& context, QObject* parent)
    : QObject(parent), context_(context) {}

ProgrammingBench::~ProgrammingBench() {
    // Whoever listens may be going away too: the sessions stop without a word.
    blockSignals(true);
    // Cancelling belongs in the body, while the members still exist: blockSignals() silences this
    // object, not the runners, so a session that ends here can still run the lambdas that write to
    // radios_ and logRows_.
    cancel();
}

void ProgrammingBench::setRoster(std::optional<RosterFile> roster, bool fileForOthers) {
    rosterFile_ = std::move(roster);
    // roster_ is always drawn from rosterFile_, so one is set exactly when the other is; start()
    // relies on that when it reads rosterFile_ for a run that has a roster.
    roster_ = rosterFile_ ? std::optional<Roster>(rosterFile_->check.roster) : std::nullopt;
    refused_.reset();
    rosterNotes_.clear();
    fileForOthers_ = fileForOthers;
}

const RosterFile& ProgrammingBench::chooseRoster(const std::string& path,
                                                 const MemoryImage& image) {
    RosterFile file = LoadRoster(path, image, context_.settingsPath(), context_.lang());
    if (file.usable()) {
        setRoster(std::move(file), fileForOthers_);
        return *rosterFile_;
    }
    // The roster chosen before is not kept without a word: none is in use now.
    setRoster(std::nullopt, fileForOthers_);
    // Stored after setRoster(), which clears refused_. In the other order the refusal would be
    // lost and start() would write the open image to every radio.
    refused_ = std::move(file);
    return *refused_;
}

bool ProgrammingBench::running() const {
    for (const auto& runner : runners_)
        if (!runner->session().finished()) return true;
    return false;
}

std::string ProgrammingBench::refusalOf(const std::vector<BenchPort>& ports) const {
    std::vector<std::string> devices;
    for (const BenchPort& port : ports) devices.push_back(port.device);
    // Devices are compared, not names, since two names can lead to one device. `same` holds two
    // positions in `ports`, because `devices` was filled in the same order.
    if (const auto same = FindSameDevice(devices)) {
        const BenchPort& first = ports[same->first];
        const BenchPort& second = ports[same->second];
        const std::string device = ResolvedDevice(second.device);
        return context_.lang() == kChinese
                   ? "端口 " + first.name + " 与 " + second.name + " 是同一设备（" + device +
                         "）：同一台对讲机会被操作两次。请只勾选其中一个。"
                   : "Ports " + first.name + " and " + second.name + " are the same device (" +
                         device + "): one radio would be driven twice. Tick only one of them.";
    }
    return {};
}

std::string ProgrammingBench::start(const std::vector<BenchPort>& ports, const MemoryImage& image,
                                    bool identityOnly) {
    // Rebuilding the lists below would destroy sessions still at work. The empty string is also
    // what a successful start returns, so a caller that must tell the two apart asks running()
    // first.
    if (running()) return {};
    if (std::string refusal = refusalOf(ports); !refusal.empty()) return refusal;
    if (!identityOnly && refused_)
        return context_.pick("The roster ", "名册 ") + refused_->path +
               context_.pick(" was refused, and no roster is in use. Choose a roster again, or "
                             "No Roster to give every radio the open file.",
                             " 未被接受，现在没有使用名册。请重新选择名册，或选择“不用名册”让每台"
                             "对讲机写入当前文件。");
    if (!identityOnly && rosterFile_) {
        // The roster may have been edited since it was chosen: the radios get what is on disk.
        RosterFile again = LoadRoster(rosterFile_->path, image, context_.settingsPath(),
                                      context_.lang());
        // Leaving here, before anything is cleared, keeps the last run's radios and log rows, and
        // the roster chosen earlier stays chosen.
        if (!again.usable()) {
            std::string why = again.readError ? *again.readError
                                              : FormatFirstRosterIssues(again.check.errors,
                                                                        context_.lang());
            return context_.pick("The roster ", "名册 ") + rosterFile_->path +
                   context_.pick(" was read again and cannot be used now; nothing was written:\n",
                                 " 已重新读取，现在不能使用；未写入任何数据：\n") +
                   why;
        }
        std::string notes;
        // The comparison needs both readings, so it comes before `again` is moved into
        // rosterFile_.
        const RosterChanges changes = CompareRosters(rosterFile_->check.roster, again.check.roster);
        if (!changes.empty())
            notes = context_.pick("The roster changed on disk since it was read (",
                                  "名册文件自上次读取（") +
                    rosterFile_->modified +
                    context_.pick("); the radios get it as it is now (",
                                  "）以来已改变；对讲机将按现在的内容写入（") +
                    again.modified + context_.pick("):\n", "）：\n") +
                    FormatRosterChanges(changes, context_.lang());
        if (!again.check.warnings.empty())
            notes += FormatFirstRosterIssues(again.check.warnings, context_.lang());
        setRoster(std::move(again), fileForOthers_);
        // Set last because setRoster() empties rosterNotes_; the text is therefore gathered in a
        // local string until then.
        rosterNotes_ = std::move(notes);
    }
    runners_.clear();
    radios_.clear();
    started_.clear();
    logRows_.clear();
    // Kept as a member because the callbacks below use it long after start() has returned and the
    // caller's image may have changed.
    image_ = image;
    write_ = !identityOnly;
    assignment_.reset();
    // A copy, so that choosing another roster after the run does not change the columns
    // logColumns() gives for it. An identity run has none.
    runRoster_ = write_ ? roster_ : std::nullopt;
    if (runRoster_) {
        std::vector<RosterRunRadio> radios;
        for (const BenchPort& port : ports) radios.push_back({port.name, port.device});
        assignment_ = std::make_unique<RosterRun>(
            *runRoster_, image_, fileForOthers_, std::move(radios),
            [this](const std::string& key, const std::string& device) {
                return NamesDevice(key, device, context_.settingsPath());
            },
            context_.lang());
        assignment_->onChosen = [this](std::size_t index) {
            const RosterChoice& chosen = assignment_->choice(index);
            BenchRadio& radio = radios_[index];
            radio.values = chosen.values;
            radio.rosterRow = chosen.row ? std::to_string(chosen.row->line) : std::string();
            radio.notInRoster = chosen.refusal == RosterRefusal::NotInRoster;
            emit radioChanged(int(index));
        };
    }
    if (write_) backups_ = std::make_unique<BackupKeeper>(StandardBackupFolder(context_));
    // Every radio's session goes on record; a register that cannot be used stops each write
    // before anything is sent, and each radio's result says why.
    std::string registerError;
    register_ = OpenRegister(context_, "", registerError);
    unusable_ = std::make_unique<UnusableRegister>(registerError);

    SessionPlan plan;
    plan.write = write_;
    plan.verify = write_ && context_.sessionOptions.VerifyAfterWrite;
    plan.backupBeforeWrite = write_ && context_.sessionOptions.BackupBeforeWrite;
    // The engines' messages are the radios' results here, not message boxes: with several
    // radios at once nobody could tell which one a box speaks of.
    AppContext base = context_;
    // Only the copy gets the silent prompter; context_ is shared with the rest of the program and
    // keeps its own. The prompter is a member so that its address stays good for the whole run.
    base.prompter = &silent_;
    for (const BenchPort& port : ports) {
        // Taken before the entry is added, so it is that entry's position. The callbacks capture
        // this number and not `radio`, because adding the next port may move the vector's elements
        // and leave the reference dangling.
        const std::size_t index = radios_.size();
        BenchRadio& radio = radios_.emplace_back();
        radio.port = port.name;
        radio.argument = port.argument;
        radio.device = port.device;
        runners_.push_back(std::make_unique<SessionRunner>(base, image_, plan, port.device));
        started_.push_back(0);
        logRows_.emplace_back();
        SessionRunner* runner = runners_.back().get();
        RadioSession& session = runner->session();
        session.recorder = register_ ? static_cast<SessionRecorder*>(register_.get()) : unusable_.get();
        session.facts = ProgramSessionFacts(context_, write_ ? "write" : "identity", port.argument,
                                            port.device);
        if (write_)
            session.keepBackup = [this](const MemoryImage& read, const std::string& esn) {
                return backups_->save(read, esn, std::time(nullptr));
            };
        // With many radios at once nobody is asked: a radio of other versions than the one
        // the image was read from is not written, and its result says why.
        if (write_ && register_ && !assignment_)
            session.chooseTarget = [this](const RadioSession& s) {
                // A choice without an image turns the radio away with the message as its reason.
                // With a roster this check moves to the callback given to attach(), as each radio
                // may then get a different image.
                if (auto m = FindVariantMismatch(*register_, image_, s.firmware(), s.hardware(),
                                                 context_.lang()))
                    return TargetChoice{std::nullopt, m->message};
                return TargetChoice{image_, {}};
            };
        if (assignment_) {
            // assignment_ exists only when a roster was set, so rosterFile_ holds a value here,
            // and it is the file just read again: the path and hash on record belong to the rows
            // being written.
            session.facts.rosterFile = rosterFile_->path;
            session.facts.rosterSha256 = rosterFile_->sha256;
            assignment_->attach(index, session,
                                [this](std::size_t, const RadioSession& s, const MemoryImage& image) {
                                    // An empty string means no objection. The `image` compared is
                                    // the one handed in for this radio, not the open image in
                                    // image_.
                                    if (!register_) return std::string();
                                    auto m = FindVariantMismatch(*register_, image, s.firmware(),
                                                                 s.hardware(), context_.lang());
                                    return m ? m->message : std::string();
                                });
        }
        connect(runner, &SessionRunner::waiting, this, [this, index] {
            radios_[index].waiting = true;
            emit radioChanged(int(index));
        });
        connect(runner, &SessionRunner::stepChanged, this, [this, index](SessionStep step) {
            BenchRadio& radio = radios_[index];
            radio.step = step;
            // Progress counts within one step, so each new step starts its bar at 0. A step change
            // also ends any wait for the other radios.
            radio.progress = 0;
            radio.waiting = false;
            const RadioSession& s = runners_[index]->session();
            radio.esn = s.esn();
            radio.firmware = s.firmware();
            radio.hardware = s.hardware();
            emit radioChanged(int(index));
        });
        connect(runner, &SessionRunner::progressChanged, this, [this, index](int percent) {
            radios_[index].progress = percent;
            emit radioChanged(int(index));
        });
        connect(runner, &SessionRunner::finished, this, [this, index] {
            // A radio waiting for the others' ESNs must not wait for this one.
            if (assignment_) assignment_->sessionEnded(index);
            // conclude() comes before the signals, so that a listener finds the final record. Only
            // the last session to end finds running() false and emits finished().
            conclude(index);
            emit radioChanged(int(index));
            if (!running()) emit finished();
        });
    }
    // A second loop, so that every runner exists before the first one starts. Were they started as
    // they are built, a session ending at once could find nothing running and announce the end of
    // the run too early.
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        started_[i] = Now();
        runners_[i]->start();
    }
    return {};
}

void ProgrammingBench::cancel() {
    // No radio waiting for the others' ESNs may be started by another one's ending.
    if (assignment_) assignment_->cancel();
    for (auto& runner : runners_) runner->cancel();
}

// Called once a runner reports its end, to turn the session's state into the fields shown and
// logged. The ESN and versions are read again because the session may have ended without another
// step change.
void ProgrammingBench::conclude(std::size_t index) {
    BenchRadio& radio = radios_[index];
    const RadioSession& s = runners_[index]->session();
    radio.finished = true;
    // Nanoseconds to seconds: a difference of 2,500,000,000 gives 2.5.
    radio.seconds = double(Now() - started_[index]) / 1e9;
    radio.esn = s.esn();
    radio.firmware = s.firmware();
    radio.hardware = s.hardware();
    radio.step = SessionStep::Done;
    radio.waiting = false;
    radio.succeeded = s.result() == SessionResult::Succeeded;
    radio.refused = s.result() == SessionResult::Skipped;
    radio.logResult = SessionResultWords(s);
    radio.session = s.record().id;
    // Needs radio.seconds from above and the values onChosen stored, so it must follow both.
    logRows_[index] = SessionLogRow(radio.argument, s, radio.seconds, radio.values);
    const SessionOutcome outcome = DescribeOutcome(s, radio.notInRoster, context_.lang());
    // The kind also settles the bar below: a write that failed at 40 keeps 40, one whose bar stood
    // at 100 drops to 0, and a failed verify keeps whatever it reached.
    radio.kind = outcome.kind;
    radio.result = outcome.headline;
    radio.details = outcome.details;
    // A failed verify has read the whole radio back; any other radio not done shows how far
    // the step it stopped in got, and an empty bar when that was before its write (a full bar
    // there was an earlier step's: the identity it waited after, the backup it could not keep).
    if (radio.kind == OutcomeKind::Ok)
        radio.progress = 100;
    else if (radio.kind != OutcomeKind::VerifyFailed &&
             (radio.refused || s.failedStep() == SessionStep::Identity ||
              s.failedStep() == SessionStep::Backup || radio.progress >= 100))
        radio.progress = 0;
}

std::vector<SessionRow> ProgrammingBench::logRows() const {
    std::vector<SessionRow> rows;
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        const BenchRadio& r = radios_[i];
        // A finished radio's row was taken when it finished, with the time of its write.
        if (r.finished) {
            rows.push_back(logRows_[i]);
            continue;
        }
        // A radio still running gets a provisional row: its result is empty and its seconds are 0,
        // as only conclude() fills them.
        SessionRow& row = rows.emplace_back();
        row.port = r.argument;
        row.esn = r.esn;
        row.firmware = r.firmware;
        row.hardware = r.hardware;
        row.result = r.logResult;
        row.seconds = r.seconds;
        row.fields = r.values;
    }
    return rows;
}

std::vector<const RosterRow*> ProgrammingBench::unusedRows() const {
    // assignment_ is made only for a write with a roster, so after any other run the list is
    // empty.
    return assignment_ ? assignment_->unused() : std::vector<const RosterRow*>{};
}

}  // namespace radiocps
