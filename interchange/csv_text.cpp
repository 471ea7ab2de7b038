/*
 * Splits separated text into records and does the small conversions that cells need on the way in
 * and out. ReadCsv drops the byte-order mark, lets DetectSeparator choose from the header line,
 * then walks the text once with a single index. CsvField and SpreadsheetText prepare cells for
 * writing, and ReadCsv and FromSpreadsheetText undo them. The other helpers trim, lower and check
 * single cells.
 */
#include "interchange/csv_text.h"

namespace radiocps {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
}

char DetectSeparator(std::string_view headerLine) {
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : headerLine) {
        // A doubled quote flips this twice and so changes nothing. Separators and line breaks
        // inside quotes belong to a heading and are passed over.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    // Ties go to the comma first, then to the semicolon: "a;b,c" has one of each and gives ','.
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

CsvText ReadCsv(std::string_view text) {
    CsvText result;
    // Left in place, the mark would join the first heading, and a quote after it would no longer
    // open a field.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    result.separator = DetectSeparator(text);
    const char sep = result.separator;

    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        CsvRecord record;
        // Blank lines become records with one empty field, so the count stays in step with the
        // spreadsheet's rows.
        record.row = int(result.records.size()) + 1;
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < n && text[i] == '"') {
                // A quoted field runs to the next lone quote; "" inside is one quote.
                ++i;
                for (;;) {
                    if (i >= n) {
                        // The unfinished record is dropped; the complete ones before it stay in
                        // the result.
                        result.unclosedQuoteRow = record.row;
                        return result;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    field += c;
                }
            }
            // Unquoted characters up to the next separator or line end (also after a closing
            // quote, where lenient readers keep them).
            while (i < n && text[i] != sep && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(std::move(field));
            field.clear();
            // The end of the text is tested only after the field is stored, so "a," gives "a" and
            // an empty field. A line break at the very end starts no further record.
            if (i >= n) {
                endOfRecord = true;
            } else if (text[i] == sep) {
                ++i;
            } else {
                if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                ++i;
                endOfRecord = true;
            }
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

// Inner quotes are doubled, so a"b becomes "a""b", which ReadCsv turns back into the same value.
std::string CsvField(std::string_view value, char separator) {
    const bool needsQuotes =
        value.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos ||
        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsQuotes) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with points or commas, perhaps with an exponent ("007", "12.50", "1E5"): a spreadsheet
// keeps the number and writes it back in its own form ("7", "12.5", "100000").
bool readsAsNumber(std::string_view text) {
    std::size_t i = 0;
    bool digits = false;
    // Any number of points and commas passes, so "1,234.5" and "1.2.3" count as numbers too.
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.' || text[i] == ','); ++i)
        digits = digits || isDigit(text[i]);
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        // An E without digits after it, as in "1E", makes it a text.
        if (i == exponent) return false;
    }
    return i == text.size();
}

// What follows any leading apostrophes is a formula or a number to a spreadsheet.
bool spreadsheetWouldChange(std::string_view text) {
    const std::size_t first = text.find_first_not_of('\'');
    if (first == std::string_view::npos) return false;
    return std::string_view("=+-@").find(text[first]) != std::string_view::npos ||
           readsAsNumber(text.substr(first));
}
}  // namespace

// The test looks past leading apostrophes, so adding one does not change its answer, and
// FromSpreadsheetText can rely on the same test. "007" becomes "'007", and "'007" becomes "''007";
// each comes back whole.
std::string SpreadsheetText(std::string_view text) {
    return spreadsheetWouldChange(text) ? "'" + std::string(text) : std::string(text);
}

std::string TrimmedCell(std::string_view cell) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    return std::string(cell);
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // Only A to Z change, so the bytes of UTF-8 characters beyond ASCII stay intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string FromSpreadsheetText(std::string_view cell) {
    // An apostrophe before ordinary text, as in "'hello", is part of the text and stays.
    if (!cell.empty() && cell.front() == '\'' && spreadsheetWouldChange(cell))
        cell.remove_prefix(1);
    return std::string(cell);
}

}  // namespace radiocps

namespace radiocps {

// Keeps the digits as written and allows one decimal sign. With decimalComma "145,5" gives
// "145.5", but "1.234,5" gives none, as the point has already been used. A lone "." has no digit
// and gives none.
std::optional<std::string> PlainNumber(std::string_view text, bool decimalComma) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string out;
    bool point = false, digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
            out += c;
        } else if ((c == '.' || (c == ',' && decimalComma)) && !point) {
            point = true;
            out += '.';
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return out;
}

}  // namespace radiocps
