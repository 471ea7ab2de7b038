/*
 * Turns finished session rows into a text table or JSON, and draws live progress bars while
 * sessions run. Both outputs pass the radio's own strings through PrintableText; an empty one
 * becomes "-" in the table and null in JSON. ProgressLines stands apart from them: update() stores
 * one port's state and has draw() repaint the whole block, until close() ends the updates.
 */
#include "tools/support/session_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/printable_text.h"

namespace radiocps {

void PrintSessionTable(const std::vector<SessionRow>& rows, std::ostream& out) {
    // The heading is row zero, so it counts towards the widths and `cells[0]` exists even without
    // sessions. Later rows must keep its number and order of columns.
    std::vector<std::vector<std::string>> cells{
        {"PORT", "ESN", "FIRMWARE", "HARDWARE", "RESULT", "SECONDS"}};
    auto shown = [](const std::string& fromRadio) {
        return fromRadio.empty() ? std::string("-") : PrintableText(fromRadio);
    };
    for (const SessionRow& r : rows)
        cells.push_back({r.port, shown(r.esn), shown(r.firmware), shown(r.hardware), r.result,
                         SessionSeconds(r.seconds)});
    std::vector<std::size_t> widths(cells[0].size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += line[c];
            // Two spaces separate the columns: in a column 12 wide, a cell of 4 gets 10 spaces.
            // The last column is not padded, so lines carry no trailing blanks.
            if (c + 1 < line.size()) text += std::string(widths[c] - line[c].size() + 2, ' ');
        }
        out << text << "\n";
    }
}

namespace {

// What the radio said, escaped as the table shows it; empty as null.
nlohmann::json FromRadio(const std::string& bytes) {
    return bytes.empty() ? nlohmann::json() : nlohmann::json(PrintableText(bytes));
}

// Port, result and difference strings are not escaped beforehand; the replace handler substitutes
// invalid UTF-8 in them, where the default handler would throw.
void Dump(const nlohmann::json& j, std::ostream& out) {
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

void PrintSessionJson(const std::vector<SessionRow>& rows,
                      const std::vector<std::vector<std::string>>& differences,
                      const std::optional<std::vector<std::string>>& rosterRowsUnused,
                      std::ostream& out) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SessionRow& r = rows[i];
        nlohmann::json row{{"port", r.port},
                           {"esn", FromRadio(r.esn)},
                           {"firmware", FromRadio(r.firmware)},
                           {"hardware", FromRadio(r.hardware)},
                           {"result", r.result},
                           {"seconds", r.seconds}};
        // The optional keys are left out rather than written as null.
        if (r.session) row["session"] = r.session;
        if (r.rosterRow) row["rosterRow"] = r.rosterRow;
        // Differences belong to rows by index; the list may be shorter than `rows`, and the rows
        // past its end get no key.
        if (i < differences.size() && !differences[i].empty()) row["differences"] = differences[i];
        list.push_back(std::move(row));
    }
    // Presence decides the shape, not content: an empty list of unused rows still gives the object
    // form.
    if (!rosterRowsUnused) return Dump(list, out);
    Dump({{"ports", list}, {"rosterRowsUnused", *rosterRowsUnused}}, out);
}

void PrintIdentityJson(const std::string& esn, const std::string& firmware,
                       const std::string& hardware, std::ostream& out) {
    Dump({{"esn", FromRadio(esn)}, {"firmware", FromRadio(firmware)}, {"hardware", FromRadio(hardware)}},
         out);
}

// The sizes come from `ports_`, not from the moved-from parameter, which works because `ports_` is
// declared before the other two vectors. All three keep this length, so one index check covers
// them.
ProgressLines::ProgressLines(std::ostream& to, std::vector<std::string> ports)
    : to_(to), ports_(std::move(ports)), percents_(ports_.size(), 0), steps_(ports_.size()) {}

void ProgressLines::update(std::size_t port, int percent, const std::string& step) {
    if (closed_ || port >= ports_.size()) return;
    // Unchanged state is not redrawn, except the first time: 0% with an empty step equals the
    // initial values and must still bring up the lines.
    if (drawn_ && percents_[port] == percent && steps_[port] == step) return;
    percents_[port] = percent;
    steps_[port] = step;
    draw();
}

void ProgressLines::draw() {
    constexpr int kWidth = 30;
    std::size_t labelWidth = 0;
    for (const auto& p : ports_) labelWidth = std::max(labelWidth, p.size());
    // Each line ends in a newline, so the cursor rests just below the block and moving up by the
    // number of ports reaches its top. Other output to the same terminal between two draws would
    // shift this.
    if (drawn_) to_ << "\033[" << ports_.size() << "A";  // back to the first line
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        // Clamping keeps both string lengths from going negative; the printed number stays
        // unclamped. 50% fills 15 cells and 99% fills 29, so only 100 fills the bar.
        const int filled = std::clamp(percents_[i], 0, 100) * kWidth / 100;
        // Erasing the line first removes the tail of a longer earlier step text.
        to_ << "\r\033[K" << ports_[i] << std::string(labelWidth - ports_[i].size(), ' ') << " ["
            << std::string(std::size_t(filled), '#')
            << std::string(std::size_t(kWidth - filled), ' ') << "] " << percents_[i] << "% "
            << steps_[i] << "\n";
    }
    to_ << std::flush;
    drawn_ = true;
}

// The last draw already left the cursor below the lines, so it is enough to ignore later updates.
void ProgressLines::close() { closed_ = true; }

}  // namespace radiocps
