#pragma once
// Comma-separated text as spreadsheets and other channel tools write it: fields in double
// quotes may hold separators, quotes (doubled) and line breaks; lines end in LF, CRLF or CR;
// a UTF-8 byte-order mark is skipped. The separator is whichever of ',', ';' and tab the
// header line uses most: spreadsheets in many countries save with ';'.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radiocps {

struct CsvRecord {
    // The record's row in a spreadsheet, counted from 1 (the header's): a line break inside
    // quotes stays in its row.
    int row = 0;
    std::vector<std::string> fields;
};

struct CsvText {
    char separator = ',';
    std::vector<CsvRecord> records;       // the header line is records[0]
    std::optional<int> unclosedQuoteRow;  // a quoted field that runs to the end of the text
};

CsvText ReadCsv(std::string_view text);

// The separator the header line uses most; ',' when it uses none.
char DetectSeparator(std::string_view headerLine);

// One field, quoted when it holds the separator, a quote, a line break or outer blanks.
std::string CsvField(std::string_view value, char separator = ',');

// A text for a cell that a spreadsheet must keep as text: one starting with '=', '+', '-' or
// '@' would be read as a formula, and one like "007" or "12.50" as a number written back as
// "7" or "12.5", so it gets a leading apostrophe, which spreadsheets take as "this is text" or
// keep as it is (as does one that already starts with apostrophes before such a text).
std::string SpreadsheetText(std::string_view text);
// The text back from such a cell: one leading apostrophe before the above is dropped.
std::string FromSpreadsheetText(std::string_view cell);

// A cell without the blanks and tabs around it, and a heading or word in lower case (ASCII):
// lists name their columns and values in any case.
std::string TrimmedCell(std::string_view cell);
std::string AsciiLower(std::string_view text);

}  // namespace radiocps

namespace radiocps {

// A plain decimal number as a spreadsheet may save it ("145.025", "147", ".5"), with '.' as its
// decimal point; none for anything else (signs, exponents, letters, an empty text). A decimal
// comma ("145,025") only with `decimalComma`: in a list separated by ';', as spreadsheets save
// where the comma is the decimal sign; in a comma-separated list "145,5" is no number.
std::optional<std::string> PlainNumber(std::string_view text, bool decimalComma = false);

}  // namespace radiocps
