/*
 * Decides, once per radio, which roster row and image it gets. Reports and endings, made directly
 * or through attached sessions, lead to decideReady, which returns the radios settled by that
 * event; targetOf then turns each choice into what its session is told. The state of a radio sits
 * in parallel vectors under one index, while assignment_ carries from radio to radio which rows
 * are taken.
 */
#include "link/roster_run.h"

#include <map>

#include "core/printable_text.h"
#include "core/string_table.h"

namespace radiocps {

namespace {

// "Com 1 and Com 2", "Com 1, Com 2 and Com 3".
std::string PortList(const std::vector<std::string>& ports, int lang) {
    std::string text;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (i > 0)
            text += i + 1 == ports.size() ? Pick(lang, " and ", " 和 ") : Pick(lang, ", ", "、");
        text += ports[i];
    }
    return text;
}

}  // namespace

// The vectors take their length from radios_, as the parameter has been moved from by then; this
// needs radios_ declared ahead of them in the class.
RosterRun::RosterRun(const Roster& roster, const MemoryImage& file, bool fileForOthers,
                     std::vector<RosterRunRadio> radios, PortMatch portMatch, int lang)
    : roster_(roster),
      byEsn_(roster.key == RosterKey::Esn),
      radios_(std::move(radios)),
      portMatch_(std::move(portMatch)),
      lang_(lang),
      assignment_(roster, file, fileForOthers),
      esns_(radios_.size()),
      ended_(radios_.size(), false),
      choices_(radios_.size()),
      sessions_(radios_.size(), nullptr),
      vets_(radios_.size()) {}

// Only the first report counts. An empty ESN is still a report, so such a radio holds nobody up.
std::vector<std::size_t> RosterRun::reported(std::size_t index, const std::string& esn) {
    if (index >= radios_.size() || esns_[index] || ended_[index]) return {};
    esns_[index] = esn;
    return decideReady();
}

std::vector<std::size_t> RosterRun::ended(std::size_t index) {
    if (index >= radios_.size() || ended_[index]) return {};
    // Set before deciding, so an ended radio is never among those returned. One that ends
    // undecided has no choice, and choice() must not be called for it.
    ended_[index] = true;
    return decideReady();
}

// Returns the indexes settled by this call, lowest first. By ESN with three radios, the reports of
// 0 and 1 return nothing, and when 2 ends without reporting the result is 0 and 1. By port each
// report is settled at once.
std::vector<std::size_t> RosterRun::decideReady() {
    if (cancelled_) return {};
    // By ESN, no radio is given a row before every radio has had its say.
    if (byEsn_)
        for (std::size_t i = 0; i < radios_.size(); ++i)
            if (!esns_[i] && !ended_[i]) return {};
    // Radios reporting one ESN that a row names, by the ESN: each of them is refused. An ESN
    // no row names takes no row: the radios reporting it get what any radio without one gets.
    std::map<std::string, std::vector<std::size_t>> byEsn;
    // Radios that reported and then ended are counted too: if radio 0 gave SN-1 and ended, radio 1
    // with SN-1 is still refused.
    if (byEsn_)
        for (std::size_t i = 0; i < radios_.size(); ++i)
            if (esns_[i] && !esns_[i]->empty() && roster_.find(*esns_[i]))
                byEsn[*esns_[i]].push_back(i);
    std::vector<std::size_t> decided;
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        if (!esns_[i] || ended_[i] || choices_[i]) continue;
        RosterChoice& choice = choices_[i].emplace();
        if (const auto same = byEsn.find(*esns_[i]);
            same != byEsn.end() && same->second.size() > 1) {
            std::vector<std::string> ports;
            for (std::size_t j : same->second) ports.push_back(radios_[j].port);
            choice.refusal = RosterRefusal::SameEsn;
            choice.reason = PortList(ports, lang_) +
                            Pick(lang_, " report the same ESN (", " 报告相同的 ESN（") + *esns_[i] +
                            Pick(lang_, "): the roster cannot tell them apart; not written",
                                 "）：名册无法区分它们；未写入");
            decided.push_back(i);
            continue;
        }
        const RosterRow* row =
            byEsn_ ? roster_.find(*esns_[i]) : roster_.findIf([&](const std::string& key) {
                return portMatch_ && portMatch_(key, radios_[i].device);
            });
        RosterAssignment::Assigned assigned = assignment_.assign(row, radios_[i].port, lang_);
        choice.image = std::move(assigned.image);
        choice.row = assigned.row;
        choice.values = std::move(assigned.values);
        choice.reason = std::move(assigned.refusal);
        // The missing image makes it a refusal, and the row only tells which kind: with
        // fileForOthers a radio without a row can get the file and keep None.
        if (!choice.image)
            choice.refusal = row ? RosterRefusal::RowRefused : RosterRefusal::NotInRoster;
        decided.push_back(i);
    }
    return decided;
}

// The session is held by pointer and the callback holds this run's address. The run must stay in
// place while the session can ask, and the session must live until sessionEnded(), after which the
// run no longer calls it.
void RosterRun::attach(std::size_t index, RadioSession& session, Vet vet) {
    sessions_[index] = &session;
    vets_[index] = std::move(vet);
    session.chooseTarget = [this, index](const RadioSession& s) {
        // This value is returned while the radio's own choice is still open; its answer then comes
        // through targetChosen(). When the last of three reports, the first two are told that way
        // and its own target is the return value.
        TargetChoice own{std::nullopt, {}, true};
        for (std::size_t i : reported(index, PrintableText(s.esn()))) {
            if (i == index)
                own = targetOf(i, s);
            else if (sessions_[i])
                sessions_[i]->targetChosen(targetOf(i, *sessions_[i]));
        }
        return own;
    };
}

void RosterRun::sessionEnded(std::size_t index) {
    for (std::size_t i : ended(index))
        if (sessions_[i]) sessions_[i]->targetChosen(targetOf(i, *sessions_[i]));
}

TargetChoice RosterRun::targetOf(std::size_t index, const RadioSession& session) {
    const RosterChoice& chosen = *choices_[index];
    if (RadioSession* own = sessions_[index]) {
        own->facts.rosterRow = chosen.row ? chosen.row->line : 0;
        own->facts.rosterValues = RosterFactsText(roster_, chosen.values);
    }
    TargetChoice target{chosen.image, chosen.reason};
    // A refusal by the vet changes only the target returned: choice() keeps the image, and the row
    // is not given back for another radio.
    if (target.image && vets_[index])
        if (std::string refusal = vets_[index](index, session, *target.image); !refusal.empty())
            target = {std::nullopt, std::move(refusal)};
    if (onChosen) onChosen(index);
    return target;
}

std::string RosterFactsText(const Roster& roster, const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t c = 0; c < roster.columns.size(); ++c)
        text += roster.columns[c] + "=" + (c < values.size() ? values[c] : std::string()) + "\n";
    return text;
}

std::string GroupedCount(std::size_t count) {
    std::string digits = std::to_string(count), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits is left: 9996 gets one at i = 1, with
        // three to go. The test of i keeps 999 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string UnusedRowsLine(const std::vector<const RosterRow*>& rows, int lang, std::size_t shown) {
    if (rows.empty()) return {};
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
        list += (i ? Pick(lang, ", ", "，") : "") + std::string(Pick(lang, "row ", "第 ")) +
                std::to_string(rows[i]->line) + Pick(lang, "", " 行") + " (" +
                EscapedText(rows[i]->key) + ")";
    if (rows.size() <= shown)
        return Pick(lang, "Roster rows no radio took: ", "未被使用的名册行：") + list;
    return GroupedCount(rows.size()) +
           Pick(lang, " roster rows no radio took; first: ", " 个名册行未被使用；前几行：") + list +
           Pick(lang, ", …", "，…");
}

std::string UnusedRowsLines(const std::vector<const RosterRow*>& rows, std::size_t shown) {
    if (rows.empty()) return {};
    // Exactly `shown` rows are still listed whole; one more brings in the total and the cut.
    std::string text = rows.size() <= shown
                           ? "roster rows no radio took:\n"
                           : GroupedCount(rows.size()) + " roster rows no radio took; the first " +
                                 std::to_string(shown) + ":\n";
    for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
        text += "  row " + std::to_string(rows[i]->line) + ": " + EscapedText(rows[i]->key) + "\n";
    return text;
}

}  // namespace radiocps
