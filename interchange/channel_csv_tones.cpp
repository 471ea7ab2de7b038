/*
 * Converts a channel's sent and decoded tones to the shared list columns and back. Going out, the
 * pair is classified by kind and given the simplest mode that can hold it, with Cross taking
 * whatever the others cannot. Coming in, the mode decides which columns are read, and a
 * short-lived reader turns each cell into the tone table's own text or adds an error to the
 * result. The tones come back together or not at all: any error resets both to "None".
 */
#include "interchange/channel_csv_tones.h"

#include <algorithm>

#include "core/decimal.h"
#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/csv_text.h"

namespace radiocps {

namespace {

constexpr const char* kNone = "None";

enum class Kind { None, Ctcss, Dcs };

// Goes by the first character only: empty and "None" are no tone, a leading 'D' is DCS, and
// anything else counts as CTCSS without being checked against the tone table.
Kind kindOf(const std::string& tone) {
    if (tone.empty() || tone == kNone) return Kind::None;
    return tone[0] == 'D' ? Kind::Dcs : Kind::Ctcss;
}

// "D023I" -> code "023", letter 'R'.
std::string dcsCode(const std::string& tone) { return tone.substr(1, 3); }
// A final 'I' (inverted) becomes the column letter 'R'; dcs() makes the reverse change.
char dcsLetter(const std::string& tone) { return tone.back() == 'I' ? 'R' : 'N'; }

// Reads single cells for one TonesFromColumns call. It holds references to the columns, the tone
// table and the result's error list, so it must not outlive them. A read that fails returns an
// empty string and leaves its message in that list.
class Reader {
public:
    Reader(const CsvToneColumns& columns, const ToneTable& table, std::vector<ColumnError>& errors,
           int lang, bool decimalComma)
        : columns_(columns),
          table_(table),
          errors_(errors),
          lang_(lang),
          decimalComma_(decimalComma) {}

    std::string ctcss(const char* column, const std::string& value) {
        const auto number = PlainNumber(value, decimalComma_);
        if (!number)
            return fail(column,
                        quoted(value) + pick(" is not a tone in Hz", " 不是以 Hz 为单位的亚音"));
        // Rounding to tenths and printing one decimal gives the spelling the table is searched
        // for: "100" becomes "100.0", and "88.46" becomes "88.5".
        const std::string text =
            FormatFixed(ToUnits(ParseLeadingDecimal(*number), 1, Rounding::HalfAwayFromZero), 1);
        const int index = table_.indexOf(text);
        // The table also holds "None" and the DCS codes, so the index must fall within the CTCSS
        // stretch.
        if (index < ToneTable::kFirstCtcss || index >= ToneTable::kFirstDcsNormal)
            return fail(column,
                        quoted(value) + pick(" is not a CTCSS tone of the radio (67.0-254.1)",
                                             " 不是电台的 CTCSS 亚音（67.0-254.1）"));
        return text;
    }

    // side 0 sent, 1 decoded: which letter of DtcsPolarity applies.
    std::string dcs(const char* column, const std::string& value, int side) {
        std::string code = value;
        while (!code.empty() && code.front() == ' ') code.erase(0, 1);
        while (!code.empty() && code.back() == ' ') code.pop_back();
        // The length limit also protects the padding below: with more than three characters, 3 -
        // code.size() would wrap to a huge unsigned count.
        const bool digits =
            !code.empty() && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '7'; });
        if (!digits)
            return fail(column, quoted(value) + pick(" is not a DCS code (three octal digits)",
                                                     " 不是 DCS 码（三位八进制数）"));
        code.insert(0, 3 - code.size(), '0');
        const char letter = polarity(side);
        // polarity() has already reported the bad DtcsPolarity cell, so no second message is added
        // for the code.
        if (!letter) return {};
        const std::string text = "D" + code + (letter == 'R' ? "I" : "N");
        if (!table_.contains(text))
            return fail(column, quoted(value) +
                                    pick(" is not a DCS code of the radio", " 不是电台的 DCS 码"));
        return text;
    }

private:
    // Gives the letter for one side, or 0 after reporting a malformed cell. Both letters are
    // checked even when only one side uses DCS, so "NX" fails for a sent code too.
    char polarity(int side) {
        std::string p = AsciiLower(columns_.dtcsPolarity);
        if (p.empty()) p = "nn";  // a list without polarities means normal both ways
        if (p.size() != 2 || (p[0] != 'n' && p[0] != 'r') || (p[1] != 'n' && p[1] != 'r')) {
            fail("DtcsPolarity", quoted(columns_.dtcsPolarity) +
                                     pick(" is not two letters N or R (sent, then decoded)",
                                          " 不是两个字母 N 或 R（先发送，后解码）"));
            return 0;
        }
        return p[std::size_t(side)] == 'r' ? 'R' : 'N';
    }
    const char* pick(const char* english, const char* chinese) const {
        return Pick(lang_, english, chinese);
    }
    // Returns an empty string so that a reader method can report and give up in one statement.
    // DTCS mode reads the same cell for both sides, which would otherwise report one bad code
    // twice.
    std::string fail(const char* column, std::string message) {
        for (const ColumnError& e : errors_)
            if (e.column == column) return {};  // one message per column is enough
        errors_.push_back({column, std::move(message)});
        return {};
    }
    static std::string quoted(const std::string& s) { return QuotedText(s); }

    const CsvToneColumns& columns_;
    const ToneTable& table_;
    std::vector<ColumnError>& errors_;
    int lang_;
    bool decimalComma_;
};

}  // namespace

// Tries the modes from simplest to most general, so the order of the tests matters. Columns the
// chosen mode does not use keep their defaults from CsvToneColumns.
CsvToneColumns ToneColumnsFor(const ChannelTones& tones) {
    CsvToneColumns c;
    const Kind sent = kindOf(tones.encode), decoded = kindOf(tones.decode);
    if (sent == Kind::None && decoded == Kind::None) return c;
    if (sent == Kind::Ctcss && decoded == Kind::None) {
        c.tone = "Tone";
        c.rToneFreq = tones.encode;
        return c;
    }
    if (sent == Kind::Ctcss && tones.encode == tones.decode) {
        c.tone = "TSQL";
        c.cToneFreq = tones.decode;
        return c;
    }
    // Only the codes must match, since DtcsPolarity has a letter for each side: "D023N" sent with
    // "D023I" decoded is DTCS, code 023, polarity "NR".
    if (sent == Kind::Dcs && decoded == Kind::Dcs &&
        dcsCode(tones.encode) == dcsCode(tones.decode)) {
        c.tone = "DTCS";
        c.dtcsCode = dcsCode(tones.encode);
        c.dtcsPolarity = {dcsLetter(tones.encode), dcsLetter(tones.decode)};
        return c;
    }
    // What remains is two different tones, mixed kinds, or a tone the simpler modes cannot express
    // alone. Sent "88.5" with decoded "D754I" gives "Tone->DTCS", rToneFreq 88.5, RxDtcsCode 754
    // and polarity "NR".
    c.tone = "Cross";
    // A side without DCS keeps 'N', because polarity() accepts nothing but two letters on the way
    // back.
    char sentLetter = 'N', decodedLetter = 'N';
    std::string left, right;
    if (sent == Kind::Ctcss) {
        left = "Tone";
        c.rToneFreq = tones.encode;
    } else if (sent == Kind::Dcs) {
        left = "DTCS";
        c.dtcsCode = dcsCode(tones.encode);
        sentLetter = dcsLetter(tones.encode);
    }
    if (decoded == Kind::Ctcss) {
        right = "Tone";
        c.cToneFreq = tones.decode;
    } else if (decoded == Kind::Dcs) {
        right = "DTCS";
        c.rxDtcsCode = dcsCode(tones.decode);
        decodedLetter = dcsLetter(tones.decode);
    }
    c.dtcsPolarity = {sentLetter, decodedLetter};
    // A side without a tone stays empty, as in "->Tone" for decode only or "DTCS->" for send only.
    c.crossMode = left + "->" + right;
    return c;
}

ParsedTones TonesFromColumns(const CsvToneColumns& columns, const ToneTable& toneTable, int lang,
                             bool decimalComma) {
    ParsedTones result;
    Reader read(columns, toneTable, result.errors, lang, decimalComma);
    const std::string notOneOf = Pick(lang, " is not one of ", " 不是以下之一：");
    ChannelTones& t = result.tones;
    const std::string mode = AsciiLower(columns.tone);
    // With no mode, both tones stay "None" and the other columns are not looked at, so the
    // defaults they usually hold cause neither tones nor errors.
    if (mode.empty()) return result;
    if (mode == "tone") {
        t.encode = read.ctcss("rToneFreq", columns.rToneFreq);
    } else if (mode == "tsql") {
        t.encode = t.decode = read.ctcss("cToneFreq", columns.cToneFreq);
    } else if (mode == "dtcs") {
        t.encode = read.dcs("DtcsCode", columns.dtcsCode, 0);
        t.decode = read.dcs("DtcsCode", columns.dtcsCode, 1);
    } else if (mode == "cross") {
        const std::string cross = AsciiLower(columns.crossMode);
        const std::size_t arrow = cross.find("->");
        // Without an arrow both sides become "?", which known() rejects, so the cell is reported
        // as a bad CrossMode.
        const std::string left = arrow == std::string::npos ? "?" : cross.substr(0, arrow);
        const std::string right = arrow == std::string::npos ? "?" : cross.substr(arrow + 2);
        auto known = [](const std::string& side) {
            return side.empty() || side == "tone" || side == "dtcs";
        };
        if (!known(left) || !known(right)) {
            result.errors.push_back(
                {"CrossMode",
                 QuotedText(columns.crossMode) + notOneOf +
                     "Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, ->DTCS, DTCS->, DTCS->DTCS"});
            return result;
        }
        if (left == "tone") t.encode = read.ctcss("rToneFreq", columns.rToneFreq);
        if (left == "dtcs") t.encode = read.dcs("DtcsCode", columns.dtcsCode, 0);
        if (right == "tone") t.decode = read.ctcss("cToneFreq", columns.cToneFreq);
        if (right == "dtcs") t.decode = read.dcs("RxDtcsCode", columns.rxDtcsCode, 1);
    } else {
        result.errors.push_back({"Tone", QuotedText(columns.tone) + notOneOf +
                                             Pick(lang, "(empty)", "（空）") +
                                             ", Tone, TSQL, DTCS, Cross"});
        return result;
    }
    // Drops a side that did read well, so a caller never gets half of a tone pair alongside
    // errors.
    if (!result.errors.empty()) return {ChannelTones{}, std::move(result.errors)};
    if (t.encode.empty()) t.encode = kNone;
    if (t.decode.empty()) t.decode = kNone;
    return result;
}

}  // namespace radiocps
