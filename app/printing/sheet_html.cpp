#include "app/printing/sheet_html.h"

#include <algorithm>

namespace radiocps::printing {

namespace {

// Room around each text of a grid, so that neighbouring numbers never run together.
constexpr int kCellPadding = 3;
// Check boxes in a row, as the features window lines them up.
constexpr std::size_t kBoxesPerRow = 5;

void openGrid(std::string& html, const SheetTable& table, bool newPage) {
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"" + std::to_string(kCellPadding) +
            "\" style=\"border-collapse: collapse; border-color: #808080" +
            (newPage ? "; page-break-before: always" : "") + "\">\n";
    if (!table.header.empty()) {
        html += "<thead><tr>";
        // A caption breaks between its words only: one of a single word (every Chinese one)
        // stays whole.
        for (const std::string& text : table.header)
            html += std::string("<th bgcolor=\"#e8e8e8\" align=\"center\" valign=\"middle\"") +
                    (text.find(' ') == std::string::npos ? " style=\"white-space: nowrap\"" : "") +
                    ">" + EscapeHtml(text) + "</th>";
        html += "</tr></thead>\n";
    }
    html += "<tbody>\n";
}

// A grid, as one table per page when `pageStarts` names the rows that begin a page: each
// page's part then ends with its own bottom rule.
void appendGrid(std::string& html, const SheetTable& table,
                const std::vector<std::size_t>& pageStarts = {}) {
    openGrid(html, table, false);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r > 0 && std::find(pageStarts.begin(), pageStarts.end(), r) != pageStarts.end()) {
            html += "</tbody></table>\n";
            openGrid(html, table, true);
        }
        html += "<tr>";
        // A value is never broken over lines, and the spaces inside a name are kept.
        for (const std::string& text : table.rows[r])
            html += "<td align=\"center\" valign=\"middle\" style=\"white-space: pre\">" +
                    EscapeHtml(text) + "</td>";
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
}

void appendPairs(std::string& html, const SheetTable& table) {
    html += "<table cellspacing=\"0\" cellpadding=\"2\">\n";
    for (const auto& row : table.rows) {
        html += "<tr>";
        // Labels left, values bold, a gap before the next pair.
        for (std::size_t i = 0; i < row.size(); ++i)
            html += i % 2 == 0 ? "<td valign=\"middle\" style=\"padding-right: 6px\">" +
                                     EscapeHtml(row[i]) + "</td>"
                               : "<td valign=\"middle\" style=\"padding-right: 24px\"><b>" +
                                     EscapeHtml(row[i]) + "</b></td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
}

void appendBoxes(std::string& html, const std::vector<std::string>& boxes) {
    html += "<table cellspacing=\"0\" cellpadding=\"2\">\n";
    for (std::size_t k = 0; k < boxes.size(); k += kBoxesPerRow) {
        html += "<tr>";
        for (std::size_t i = k; i < boxes.size() && i < k + kBoxesPerRow; ++i)
            html += "<td style=\"padding-right: 18px; white-space: pre\">" + EscapeHtml(boxes[i]) +
                    "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
}

void appendTable(std::string& html, const SheetTable& table) {
    if (!table.caption.empty())
        html += "<h3 style=\"margin-top: 10px; margin-bottom: 3px\">" + EscapeHtml(table.caption) +
                "</h3>\n";
    if (table.rows.empty() && !table.whenEmpty.empty())
        html += "<p>" + EscapeHtml(table.whenEmpty) + "</p>\n";
    else if (table.pairs)
        appendPairs(html, table);
    else
        appendGrid(html, table);
    if (!table.boxes.empty()) appendBoxes(html, table.boxes);
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "<br/>";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string SheetHtml(const ChannelSheet& sheet,
                      const std::vector<std::size_t>& channelPageStarts) {
    std::string html = "<html><body>\n";
    html += "<h2>" + EscapeHtml(sheet.title) + "</h2>\n";
    html += "<table cellspacing=\"0\" cellpadding=\"1\">\n";
    for (const auto& [label, value] : sheet.facts)
        html += "<tr><td valign=\"middle\" style=\"padding-right: 12px\">" + EscapeHtml(label) +
                "</td><td valign=\"middle\"><b>" + EscapeHtml(value) + "</b></td></tr>\n";
    html += "</table>\n";
    html += "<h3 style=\"margin-top: 10px; margin-bottom: 3px\">" +
            EscapeHtml(sheet.channels.caption) + "</h3>\n";
    appendGrid(html, sheet.channels, channelPageStarts);

    html +=
        "<h2 style=\"page-break-before: always\">" + EscapeHtml(sheet.settingsTitle) + "</h2>\n";
    for (const SheetTable& table : sheet.settings) appendTable(html, table);
    html += "</body></html>\n";
    return html;
}

}  // namespace radiocps::printing
