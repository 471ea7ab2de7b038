/*
 * Finds the image to write back to a radio: first the session, then a check that it was with this
 * radio, then the image that session kept. The choice starts out as a refusal and becomes None
 * only once the image is in hand, so an early return is never taken for leave to write.
 */
#include "register/restore_target.h"

#include "core/printable_text.h"

namespace radiocps {

RestoreTargetChoice ChooseRestoreTarget(FleetRegister& reg, std::int64_t sessionId,
                                        const std::string& esn, int lang) {
    auto pick = [lang](const char* english, const char* chinese) {
        return std::string(lang == 1 ? chinese : english);
    };
    const std::string nothing = pick("; nothing written", "；未写入");
    RestoreTargetChoice choice;
    // Stands for failed lookups too, with the register's own error as the reason; only the two ESN
    // checks change it to OtherRadio.
    choice.refusal = RestoreTargetChoice::Refusal::NothingKept;
    std::string error;
    const std::string esnText = PrintableText(esn);
    if (esnText.find_first_not_of(' ') == std::string::npos) {
        // A blank identity names no radio: every blank radio would match every other.
        choice.refusal = RestoreTargetChoice::Refusal::OtherRadio;
        choice.target.reason = pick("the radio reports no ESN, so it cannot be told from another "
                                    "radio: nothing written",
                                    "对讲机未报告 ESN，无法与其他对讲机区分：未写入");
        return choice;
    }
    // With session 0 the register looks for the radio's own last backup. A session given by number
    // may be another radio's, so its ESN is compared below before its image is used.
    const std::optional<RegisterSession> from =
        sessionId ? reg.session(sessionId, error) : reg.lastBackup(esnText, 0, error);
    if (!from) {
        choice.target.reason = error + nothing;
        return choice;
    }
    if (from->esnText != esnText) {
        choice.refusal = RestoreTargetChoice::Refusal::OtherRadio;
        choice.target.reason = pick("the radio's ESN is ", "对讲机的 ESN 为 ") + esnText +
                               pick(", session ", "，会话 ") + std::to_string(from->id) +
                               pick(" was with ", " 属于 ") + from->esnText +
                               pick(": nothing written", "：未写入");
        return choice;
    }
    if (from->heldSha256.empty()) {
        choice.target.reason = pick("session ", "会话 ") + std::to_string(from->id) +
                               pick(" kept no image of the radio before it: nothing written",
                                    " 未保存此前对讲机的映像：未写入");
        return choice;
    }
    std::optional<MemoryImage> image = reg.image(from->heldSha256, error);
    if (!image) {
        choice.target.reason = error + nothing;
        return choice;
    }
    choice.target.image = std::move(image);
    choice.refusal = RestoreTargetChoice::Refusal::None;
    choice.sourceSession = from->id;
    return choice;
}

}  // namespace radiocps
