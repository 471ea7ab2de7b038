#include "app/printing/sheet_html.h"

namespace radiocps::printing {

namespace {

void appendTable(std::string& html, const SheetTable& table) {
    if (!table.caption.empty())
        html += "<h3 style=\"margin-top: 10px; margin-bottom: 3px\">" + EscapeHtml(table.caption) +
                "</h3>\n";
    if (table.pairs) {
        html += "<table cellspacing=\"0\" cellpadding=\"2\">\n";
    } else {
        html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"" +
                std::to_string(table.cellPadding) +
                "\" style=\"border-collapse: collapse; border-color: #808080\">\n";
    }
    if (!table.header.empty()) {
        html += "<thead><tr>";
        for (const std::string& text : table.header)
            html += "<th bgcolor=\"#e8e8e8\" align=\"center\">" + EscapeHtml(text) + "</th>";
        html += "</tr></thead>\n";
    }
    html += "<tbody>\n";
    for (const auto& row : table.rows) {
        html += "<tr>";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (table.pairs) {
                // Labels left, values bold, a gap before the next pair.
                const bool label = i % 2 == 0;
                html += label ? "<td style=\"padding-right: 6px\">" + EscapeHtml(row[i]) + "</td>"
                              : "<td style=\"padding-right: 24px\"><b>" + EscapeHtml(row[i]) +
                                    "</b></td>";
            } else {
                html += "<td align=\"center\">" + EscapeHtml(row[i]) + "</td>";
            }
        }
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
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

std::string SheetHtml(const ChannelSheet& sheet) {
    std::string html = "<html><body>\n";
    html += "<h2>" + EscapeHtml(sheet.title) + "</h2>\n";
    html += "<table cellspacing=\"0\" cellpadding=\"1\">\n";
    for (const auto& [label, value] : sheet.facts)
        html += "<tr><td style=\"padding-right: 12px\">" + EscapeHtml(label) + "</td><td><b>" +
                EscapeHtml(value) + "</b></td></tr>\n";
    html += "</table>\n";
    appendTable(html, sheet.channels);

    html +=
        "<h2 style=\"page-break-before: always\">" + EscapeHtml(sheet.settingsTitle) + "</h2>\n";
    for (const SheetTable& table : sheet.settings) appendTable(html, table);
    html += "</body></html>\n";
    return html;
}

}  // namespace radiocps::printing
