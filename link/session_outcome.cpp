/*
 * Turns a finished session into the kind, headline and details that a person is shown.
 * DescribeOutcome takes the kind and headline from the session's result, then adds the details
 * line by line: the headline again, the step it stopped at, the files kept and, for a failed
 * verify, the differing fields. It only reads the session and keeps no state of its own.
 */
#include "link/session_outcome.h"

#include "core/string_table.h"
#include "interchange/image_diff.h"

namespace radiocps {

namespace {

// Done is no step a session stops at, so it gives empty text; DescribeOutcome asks only for the
// others.
std::string PhaseWords(SessionStep step, int lang) {
    switch (step) {
        case SessionStep::Identity:
            return Pick(lang, "reading the radio's identity", "读取对讲机标识");
        case SessionStep::Backup:
            return Pick(lang, "backing up", "备份");
        case SessionStep::Read:
            return Pick(lang, "reading", "读取");
        case SessionStep::Write:
            return Pick(lang, "writing", "写入");
        case SessionStep::Verify:
            return Pick(lang, "verifying", "校验");
        case SessionStep::Done:
            break;
    }
    return {};
}

}  // namespace

SessionOutcome DescribeOutcome(const RadioSession& s, bool notInRoster, int lang) {
    SessionOutcome out;
    auto line = [&out](const std::string& text) { out.details += text + "\n"; };
    switch (s.result()) {
        case SessionResult::Running:
            // A session still running has no story yet: kind Running, headline and details both
            // empty.
            return out;
        case SessionResult::Succeeded:
            out.kind = OutcomeKind::Ok;
            out.headline = Pick(lang, "OK", "完成");
            break;
        case SessionResult::Different:
            out.kind = OutcomeKind::VerifyFailed;
            out.headline = Pick(lang, "Verify failed: the radio does not hold what was written",
                                "校验失败：对讲机中的数据与写入的不同");
            break;
        case SessionResult::Cancelled:
            out.kind = OutcomeKind::Cancelled;
            out.headline = Pick(lang, "Cancelled", "已取消") + std::string(Pick(lang, " (", "（")) +
                           s.failureNote() + Pick(lang, ")", "）");
            break;
        case SessionResult::Skipped:
            // The session's result does not tell the two causes of a skip apart, so the caller's
            // flag decides between a missing roster row and a refusal.
            out.kind = notInRoster ? OutcomeKind::NotInRoster : OutcomeKind::Failed;
            out.headline = s.failure();
            break;
        case SessionResult::Failed:
            out.kind = OutcomeKind::Failed;
            out.headline = s.failure();
            break;
        case SessionResult::BackupFailed:
            // The failure is the file and the system's reason: the words around are ours.
            out.kind = OutcomeKind::Failed;
            out.headline = Pick(lang, "Backup not saved; nothing was written: ",
                                "备份未保存，未写入任何数据：") +
                           s.failure();
            break;
    }
    line(out.headline);
    // The step is named only where the session stopped short: a cancel during Write adds "Phase:
    // writing", while a failed verify gets no such line.
    if (s.result() != SessionResult::Succeeded && s.result() != SessionResult::Different &&
        s.failedStep() != SessionStep::Done)
        line(Pick(lang, "Phase: ", "阶段：") + PhaseWords(s.failedStep(), lang));
    // The read back of a verify is what the radio holds now, not a backup of what it held.
    for (const std::string& path : s.backups())
        line((path == s.readBackFile() ? Pick(lang, "Read back: ", "读回：")
                                       : Pick(lang, "Backup: ", "备份："))
             + path);
    // BackupFailed already gives this reason in its headline, so it is not said twice.
    if (!s.backupError().empty() && s.result() != SessionResult::BackupFailed)
        line(Pick(lang, "Backup not saved: ", "备份未保存：") + s.backupError());
    if (s.result() == SessionResult::Different && s.readImage()) {
        line(Pick(lang, "Differing fields (written → read back):", "不同的字段（写入 → 读回）："));
        out.details += FormatDiffText(
            DiffImages(s.target(), RadioSession::WrittenPartOf(s.target(), *s.readImage()), lang));
    }
    return out;
}

}  // namespace radiocps
