/*
 * Loads radios and their sessions from the register and words them as table cells, questions and
 * CSV. setFilter() fills the list of radios, chooseRadio() the sessions of one of them, and the
 * other methods work on those lists by index. Both calls empty the sessions first, so a session
 * index holds only until the next of either. Errors come back as text.
 */
#include "app/radio_history_model.h"

#include "core/atomic_file.h"
#include "register/session_csv.h"

namespace radiocps {

namespace {

std::string Short(const std::string& sha) { return sha.empty() ? "-" : sha.substr(0, 12); }

}  // namespace

std::string RadioHistoryModel::setFilter(const std::string& filter) {
    sessions_.clear();
    std::string error;
    auto radios = reg_.radios(filter, error);
    if (!radios) {
        // A failed query leaves both lists empty, so no rows of the earlier filter pass for
        // results of this one.
        radios_.clear();
        return error;
    }
    radios_ = std::move(*radios);
    return {};
}

std::string RadioHistoryModel::chooseRadio(int index) {
    sessions_.clear();
    // An index such as -1, for no selection, is not an error: the session list just stays empty.
    if (index < 0 || std::size_t(index) >= radios_.size()) return {};
    HistoryFilter filter;
    filter.esn = radios_[std::size_t(index)].esnText;
    std::string error;
    auto sessions = reg_.sessions(filter, error);
    if (!sessions) return error;
    sessions_ = std::move(*sessions);
    return {};
}

std::vector<std::string> RadioHistoryModel::radioHeadings() const {
    return {"ESN", pick("Last Seen (UTC)", "最近使用 (UTC)"), pick("Last Result", "最近结果"),
            pick("Sessions", "次数")};
}

std::vector<std::string> RadioHistoryModel::radioCells(int index) const {
    // at() throws on an index outside the list, so callers pass only rows that exist.
    const RadioSummary& r = radios_.at(std::size_t(index));
    return {r.esnText, r.lastSeen, r.lastResult, std::to_string(r.sessions)};
}

std::vector<std::string> RadioHistoryModel::sessionHeadings() const {
    return {pick("Session", "会话"),   pick("Time (UTC)", "时间 (UTC)"),
            pick("Command", "命令"),   pick("Result", "结果"),
            pick("Phase", "阶段"),     pick("Bench", "工作台"),
            pick("Operator", "操作员"), pick("Roster Row", "名册行"),
            pick("Held", "原有映像"),  pick("Written", "写入映像")};
}

std::vector<std::string> RadioHistoryModel::sessionCells(int index) const {
    // A roster row of 0 gives an empty cell, and a missing image hash gives "-".
    const RegisterSession& s = sessions_.at(std::size_t(index));
    return {std::to_string(s.id),
            s.startedUtc,
            s.command,
            s.result,
            s.phase,
            s.bench,
            s.operatorName,
            s.rosterRow ? std::to_string(s.rosterRow) : std::string(),
            Short(s.heldSha256),
            Short(s.writtenSha256)};
}

std::optional<MemoryImage> RadioHistoryModel::imageOf(int index, std::string& error) const {
    if (index < 0 || std::size_t(index) >= sessions_.size()) {
        error = pick("Choose a session first.", "请先选择一个会话。");
        return std::nullopt;
    }
    const RegisterSession& s = sessions_[std::size_t(index)];
    // The written image comes first: a session with both gives what it wrote, one that only read
    // gives what the radio held.
    const std::string& sha = s.writtenSha256.empty() ? s.heldSha256 : s.writtenSha256;
    if (sha.empty()) {
        error = pick("This session kept no image.", "此会话没有保存映像。");
        return std::nullopt;
    }
    return reg_.image(sha, error);
}

std::string RadioHistoryModel::imageName(int index) const {
    const RegisterSession& s = sessions_.at(std::size_t(index));
    return std::string(pick("session ", "会话 ")) + std::to_string(s.id) + " (" + s.esnText +
           ", " + s.startedUtc + ")";
}

// Restoring puts back what the radio held before, so a written image alone is not enough, though
// imageOf() would still give it.
bool RadioHistoryModel::canRestore(int index) const {
    return index >= 0 && std::size_t(index) < sessions_.size() &&
           !sessions_[std::size_t(index)].heldSha256.empty();
}

std::string RadioHistoryModel::restoreQuestion(int index, const std::string& port) const {
    const RegisterSession& s = sessions_.at(std::size_t(index));
    return std::string(pick("Write to the radio on Com ", "向 Com ")) + port +
           pick(" what ", " 上的对讲机写入 ") + s.esnText +
           pick(" held before session ", " 在会话 ") + std::to_string(s.id) +
           pick(" (", " 之前的内容（") + s.startedUtc +
           pick(")?\r\nIt is written only when the radio reports that ESN; its memory now is "
                "backed up first and read back after.",
                "）吗？\r\n仅当对讲机报告该 ESN 时才写入；写入前先备份其当前内存，写入后读回校验。");
}

std::string RadioHistoryModel::exportCsv(const std::string& path) const {
    // Exports the sessions loaded at the moment, those of the chosen radio; with none chosen there
    // are no sessions to pass on.
    const std::string csv = SessionsCsv(sessions_);
    if (auto error = WriteFileAtomically(path, csv.data(), csv.size())) return *error;
    return {};
}

}  // namespace radiocps
