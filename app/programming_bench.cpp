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
    for (auto& runner : runners_) runner->cancel();
}

void ProgrammingBench::setRoster(std::optional<Roster> roster, bool fileForOthers) {
    roster_ = std::move(roster);
    fileForOthers_ = fileForOthers;
}

bool ProgrammingBench::running() const {
    for (const auto& runner : runners_)
        if (!runner->session().finished()) return true;
    return false;
}

std::string ProgrammingBench::refusalOf(const std::vector<BenchPort>& ports) const {
    std::vector<std::string> devices;
    for (const BenchPort& port : ports) devices.push_back(port.device);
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
    if (running()) return {};
    if (std::string refusal = refusalOf(ports); !refusal.empty()) return refusal;
    runners_.clear();
    radios_.clear();
    started_.clear();
    logRows_.clear();
    image_ = image;
    write_ = !identityOnly;
    assignment_.reset();
    runRoster_ = write_ ? roster_ : std::nullopt;
    if (runRoster_)
        assignment_ = std::make_unique<RosterAssignment>(*runRoster_, image_, fileForOthers_);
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
    base.prompter = &silent_;
    for (const BenchPort& port : ports) {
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
                if (auto m = FindVariantMismatch(*register_, image_, s.firmware(), s.hardware(),
                                                 context_.lang()))
                    return TargetChoice{std::nullopt, m->message};
                return TargetChoice{image_, {}};
            };
        if (assignment_)
            session.chooseTarget = [this, index](const RadioSession& s) {
                const std::string esn = PrintableText(s.esn());
                const std::string& device = radios_[index].device;
                const RosterRow* row =
                    runRoster_->key == RosterKey::Esn
                        ? runRoster_->find(esn)
                        : runRoster_->findIf([&](const std::string& key) {
                              return NamesDevice(key, device, context_.settingsPath());
                          });
                RosterAssignment::Assigned assigned =
                    assignment_->assign(row, radios_[index].port, context_.lang());
                radios_[index].values = assigned.values;
                if (assigned.row) radios_[index].rosterRow = std::to_string(assigned.row->line);
                RadioSession& own = runners_[index]->session();
                own.facts.rosterRow = assigned.row ? assigned.row->line : 0;
                own.facts.rosterValues.clear();
                for (std::size_t c = 0; c < runRoster_->columns.size(); ++c)
                    own.facts.rosterValues +=
                        runRoster_->columns[c] + "=" +
                        (c < assigned.values.size() ? assigned.values[c] : std::string()) + "\n";
                emit radioChanged(int(index));
                if (assigned.image && register_)
                    if (auto m = FindVariantMismatch(*register_, *assigned.image, s.firmware(),
                                                     s.hardware(), context_.lang()))
                        return TargetChoice{std::nullopt, m->message};
                return TargetChoice{std::move(assigned.image), std::move(assigned.refusal)};
            };
        connect(runner, &SessionRunner::stepChanged, this, [this, index](SessionStep step) {
            BenchRadio& radio = radios_[index];
            radio.step = step;
            radio.progress = 0;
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
            conclude(index);
            emit radioChanged(int(index));
            if (!running()) emit finished();
        });
    }
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        started_[i] = Now();
        runners_[i]->start();
    }
    return {};
}

void ProgrammingBench::cancel() {
    for (auto& runner : runners_) runner->cancel();
}

void ProgrammingBench::conclude(std::size_t index) {
    BenchRadio& radio = radios_[index];
    const RadioSession& s = runners_[index]->session();
    radio.finished = true;
    radio.seconds = double(Now() - started_[index]) / 1e9;
    radio.esn = s.esn();
    radio.firmware = s.firmware();
    radio.hardware = s.hardware();
    radio.step = SessionStep::Done;
    radio.succeeded = s.result() == SessionResult::Succeeded;
    radio.logResult = SessionResultWords(s);
    radio.session = s.record().id;
    logRows_[index] = SessionLogRow(radio.argument, s, radio.seconds, radio.values);
    switch (s.result()) {
        case SessionResult::Succeeded:
            radio.progress = 100;
            radio.result = context_.pick("OK", "完成");
            break;
        case SessionResult::Different:
            radio.result = context_.pick("Verify failed: the radio does not hold what was written",
                                         "校验失败：对讲机中的数据与写入的不同");
            break;
        case SessionResult::Cancelled:
            radio.result = std::string(context_.pick("Cancelled", "已取消")) +
                           context_.pick(" (", "（") + s.failureNote() + context_.pick(")", "）");
            break;
        default:
            radio.result = s.failure();
            break;
    }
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
    return assignment_ ? assignment_->unused() : std::vector<const RosterRow*>{};
}

}  // namespace radiocps
