#include "app/session_messages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/memory_layout.h"
#include "interchange/image_diff.h"

namespace radiocps {

namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr std::size_t kBlocksListed = 12;
constexpr std::size_t kFieldLinesListed = 12;

// The first lines of the field-level differences, file value first.
std::string FieldLines(const RadioSession& session) {
    if (!session.readImage()) return {};
    const MemoryImage& file = session.target();
    const std::string all =
        FormatDiffText(DiffImages(file, RadioSession::WrittenPartOf(file, *session.readImage())));
    std::string text;
    std::size_t lines = 0, at = 0;
    for (; at < all.size() && lines < kFieldLinesListed; ++lines) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        text += kLineBreak + all.substr(at, end - at);
        at = end + 1;
    }
    if (at < all.size()) text += std::string(kLineBreak) + "...";
    return text;
}

std::string BlockList(const std::vector<int>& blocks) {
    std::string text;
    char item[32];
    for (std::size_t i = 0; i < blocks.size() && i < kBlocksListed; ++i) {
        const auto first = layout::blockAddress(blocks[i]);
        std::snprintf(item, sizeof item, "%s0x%04X-0x%04X", i ? ", " : "", unsigned(first),
                      unsigned(first + layout::kBlockSize - 1));
        text += item;
    }
    if (blocks.size() > kBlocksListed) text += ", ...";
    return text;
}

}  // namespace

bool ShowSessionProblem(AppContext& context, const RadioSession& session) {
    switch (session.result()) {
        case SessionResult::Succeeded:
            return true;
        case SessionResult::Different: {
            std::string text =
                context.pick("Verify failed: the radio does not hold what was written.",
                             "校验失败：对讲机中的数据与写入的不同。") +
                std::string(kLineBreak) + context.pick("Differing blocks: ", "不同的数据块：") +
                BlockList(session.differingBlocks()) + FieldLines(session);
            if (const std::string backup = SessionCompletionNote(context, session); !backup.empty())
                text += kLineBreak + backup;
            context.critical(text);
            return false;
        }
        case SessionResult::BackupFailed:
            context.critical(
                context.pick("The radio could not be backed up, so nothing was written.",
                             "无法备份对讲机，未写入任何数据。") +
                std::string(kLineBreak) + session.failure());
            return false;
        case SessionResult::Failed:
            // The engine has said "Connection Fail!" or why the port cannot be opened; after a
            // write the user also needs to know how far it got.
            if (session.plan().write && (session.outcome() == CloneOutcome::ConnectionFailed ||
                                         session.outcome() == CloneOutcome::PortUnavailable))
                context.critical(session.failure());
            // The cable opened but nothing answered: what to check (a write's failure says it).
            else if (!session.checklist().empty())
                context.warn(session.checklist());
            return false;
        case SessionResult::Skipped:
            // The radio was to get nothing (a restore for another radio, an image the user
            // would not write to a radio of other versions): why, once more, is said.
            if (const std::string& why = session.failure(); !why.empty()) {
                const bool said = why.ends_with("nothing written") || why.ends_with("未写入");
                context.warn(why + (said ? "" : context.pick(": nothing written", "：未写入")));
            }
            return false;
        default:
            return false;
    }
}

std::string SessionCompletionNote(const AppContext& context, const RadioSession& session) {
    if (!session.backups().empty())
        return context.pick("Backup: ", "备份：") +
               std::filesystem::path(session.backups().front()).filename().string();
    if (!session.backupError().empty())
        return context.pick("The backup could not be saved: ", "备份无法保存：") +
               session.backupError();
    return {};
}

}  // namespace radiocps
