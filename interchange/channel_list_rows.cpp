/*
 * Rewrites one record of a channel list, whatever its layout, as cells of the common layout, plus
 * messages for what could not be read. TranslateListRow builds a Translator for the record, whose
 * run() goes through the groups of columns in turn: number and RX frequency, TX, tones, name,
 * choices, position. The groups share only the result row, so an error in one leaves the cells of
 * the others in place. The free functions at the end parse coordinates, which the Translator uses
 * too, and measure the distance between two points.
 */
#include "interchange/channel_list_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/typed_text.h"

namespace radiocps {

namespace {

struct Tone {
    enum Kind { None, Ctcss, Dcs } kind = None;
    std::string value;   // "67.0" or the DCS code's digits
    // Stays N without a DCS code, so that putTones can always write two letters.
    char polarity = 'N';  // N normal, R reversed (inverted)
};

// Compares exactly: callers pass words already trimmed and in lower case.
bool oneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

class Translator {
public:
    Translator(const ListHeader& header, const std::vector<std::string>& headings,
               const CsvRecord& record, bool decimalComma, int lang)
        : header_(header), headings_(headings), record_(record), decimalComma_(decimalComma),
          lang_(lang) {}

    // Moves the result out, so a Translator serves for one run. The order of the readers is the
    // order of the cells and errors.
    TranslatedRow run() {
        if (const int c = column(ListField::Channel); c >= 0) put("Location", cell(c), c);
        if (const int c = column(ListField::RxFreq); c >= 0) put("Frequency", cell(c), c);
        readTx();
        readTones();
        readName();
        readChoices();
        readPosition();
        return std::move(row_);
    }

private:
    const char* pick(const char* english, const char* chinese) const {
        return Pick(lang_, english, chinese);
    }
    // The first column with this field, or -1; later columns for the same field are not read.
    int column(ListField field) const {
        for (std::size_t i = 0; i < header_.fieldOfColumn.size(); ++i)
            if (header_.fieldOfColumn[i] == field) return int(i);
        return -1;
    }
    // A cell the row does not reach is empty.
    std::string cell(int c) const {
        return c >= 0 && std::size_t(c) < record_.fields.size() ? record_.fields[std::size_t(c)]
                                                                : std::string();
    }
    // Needs a column that exists, as there is no check for -1 here. The same holds for put() and
    // fail(), which call it.
    std::string heading(int c) const { return EscapedText(TrimmedCell(headings_[std::size_t(c)])); }
    void put(const char* common, std::string value, int c) {
        row_.cells.push_back({common, std::move(value), heading(c)});
    }
    void fail(int c, std::string message) { row_.errors.push_back({heading(c), std::move(message)}); }

    // --- TX: a TX frequency, or a duplex with its offset ---

    static std::optional<std::string> duplexWord(const std::string& text) {
        // An empty result is an answer, simplex; nullopt is an unknown word.
        const std::string w = AsciiLower(TrimmedCell(text));
        if (oneOf(w, {"", "s", "simplex", "simp"})) return std::string();
        if (oneOf(w, {"+", "plus", "p"})) return std::string("+");
        if (oneOf(w, {"-", "minus", "m"})) return std::string("-");
        if (oneOf(w, {"x", "split"})) return std::string("split");
        if (oneOf(w, {"off", "rx only"})) return std::string("off");
        return std::nullopt;
    }

    // A filled TX cell wins and becomes a split whose Offset is the TX frequency itself: TX 145.6
    // gives Duplex "split", Offset "145.6". Otherwise the duplex in its short form and the offset
    // cell are passed on. An unknown duplex word ends the reading with an error and neither cell.
    void readTx() {
        const int tx = column(ListField::TxFreq), duplex = column(ListField::Duplex),
                  offset = column(ListField::Offset);
        std::optional<std::string> word;
        if (duplex >= 0) {
            word = duplexWord(cell(duplex));
            if (!word)
                return fail(duplex, QuotedText(cell(duplex)) +
                                        pick(" is not one of +, -, s, x, Plus, Minus, Simplex, "
                                             "Split, off",
                                             " 不是以下之一：+, -, s, x, Plus, Minus, Simplex, "
                                             "Split, off"));
        }
        if (tx >= 0 && !TrimmedCell(cell(tx)).empty()) {
            // The TX frequency itself; a duplex beside it must agree with it.
            if (word && duplex >= 0) checkDirection(*word, tx, duplex);
            put("Duplex", "split", tx);
            put("Offset", cell(tx), tx);
            return;
        }
        // A direction without an offset gives no TX frequency, so "+" with the TX and offset cells
        // empty is an error where the list has a TX column. Simplex, split and off need no offset
        // and pass.
        if (duplex >= 0 && word && !word->empty() && *word != "off" && *word != "split" &&
            (offset < 0 || TrimmedCell(cell(offset)).empty()) && tx >= 0)
            return fail(duplex, QuotedText(cell(duplex)) +
                                    pick(" needs the TX frequency (", " 需要发射频率（") +
                                    heading(tx) + pick(")", "）"));
        if (duplex >= 0) put("Duplex", *word, duplex);
        else if (tx >= 0) put("Duplex", "off", tx);  // an empty TX: the channel only receives
        if (offset >= 0) put("Offset", cell(offset), offset);
    }

    // Adds an error when the duplex word contradicts the two frequencies. With RX 145.0 and TX
    // 145.6 the order is 1, so "+" agrees, while "-" and simplex do not.
    void checkDirection(const std::string& word, int tx, int duplex) {
        const int rx = column(ListField::RxFreq);
        if (rx < 0 || word == "split") return;
        const auto rxNumber = PlainNumber(cell(rx), decimalComma_);
        const auto txNumber = PlainNumber(cell(tx), decimalComma_);
        if (!rxNumber || !txNumber) return;  // the frequency's own message says why
        const int order = CompareDecimals(*txNumber, *rxNumber);
        // Off cannot agree, since this is reached only when the row has a TX frequency.
        const bool agrees = word == "off" ? false
                            : word == "+" ? order > 0
                            : word == "-" ? order < 0
                                          : order == 0;
        if (!agrees)
            fail(duplex, QuotedText(cell(duplex)) + pick(" does not agree with TX ", " 与发射频率 ") +
                             *txNumber + pick(" and RX ", " 和接收频率 ") + *rxNumber +
                             pick("", " 不符"));
    }

    // Compares parsed values because texts would sort wrongly: "99.5" comes after "145.5". A text
    // that ParseFrequency does not take counts as 0.
    static int CompareDecimals(const std::string& a, const std::string& b) {
        const std::int64_t x = ParseFrequency(a).value_or(0), y = ParseFrequency(b).value_or(0);
        return x < y ? -1 : x > y ? 1 : 0;
    }

    // --- tones: a cell each way, or a mode and its code ---

    // "67.0", "D023N", "023N", "d754i"; empty, None, Off or 0 for none. `dcs`: a code without
    // its letter is a DCS code too (the mode said so).
    std::optional<Tone> toneCell(const std::string& text, bool dcs) {
        std::string w = AsciiLower(TrimmedCell(text));
        // Checked first, since "0" would pass PlainNumber below and become a CTCSS tone.
        if (oneOf(w, {"", "none", "off", "0", "0.0", "-"})) return Tone{};
        Tone tone;
        bool isDcs = dcs;
        // The D and the closing letter each mark a DCS code on their own: "d754i" loses its d,
        // then its i sets R and leaves "754", while "023n" is DCS by its n alone.
        if (w.front() == 'd') {
            isDcs = true;
            w.erase(0, 1);
        }
        if (!w.empty() && (w.back() == 'n' || w.back() == 'i' || w.back() == 'r')) {
            isDcs = true;
            tone.polarity = w.back() == 'n' ? 'N' : 'R';
            w.pop_back();
        }
        if (isDcs) {
            // Only the form is checked: one to three digits, kept with their leading zeros.
            // "67.0n" fails, since its letter announces a code and "67.0" is none.
            if (w.empty() || w.size() > 3 ||
                !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            tone.kind = Tone::Dcs;
            tone.value = w;
            return tone;
        }
        const auto number = PlainNumber(w, decimalComma_);
        if (!number) return std::nullopt;
        tone.kind = Tone::Ctcss;
        tone.value = *number;
        return tone;
    }

    std::string toneProblem(const std::string& text) const {
        return QuotedText(text) + pick(" is not a tone (67.0, D023N, 023N, or empty, None, Off)",
                                       " 不是亚音（67.0、D023N、023N，或空、None、Off）");
    }

    // A tone column for either direction takes precedence, and mode and code are then not read. A
    // direction without its own column has no tone: a lone TX tone of 67.0 is sent, with nothing
    // decoded. After an error no tone cell is written.
    void readTones() {
        const int txc = column(ListField::TxTone), rxc = column(ListField::RxTone);
        const int modec = column(ListField::ToneMode), codec = column(ListField::ToneCode);
        if (txc < 0 && rxc < 0 && modec < 0 && codec < 0) return;
        Tone sent, decoded;
        int sentColumn = txc >= 0 ? txc : rxc, decodedColumn = rxc >= 0 ? rxc : txc;
        if (txc >= 0 || rxc >= 0) {
            bool ok = true;
            // Both cells are parsed before giving up, so two bad tones give two messages.
            for (auto [c, tone] : {std::pair{txc, &sent}, std::pair{rxc, &decoded}}) {
                if (c < 0) continue;
                const auto parsed = toneCell(cell(c), false);
                if (!parsed) {
                    fail(c, toneProblem(cell(c)));
                    ok = false;
                } else {
                    *tone = *parsed;
                }
            }
            if (!ok) return;
        } else if (!modeAndCode(modec, codec, sent, decoded)) {
            return;
        } else {
            // Both directions come from one code cell. Without a code column only Off gets this
            // far, and the mode's heading stands in.
            sentColumn = decodedColumn = codec >= 0 ? codec : modec;
        }
        putTones(sent, decoded, sentColumn, decodedColumn);
    }

    // False means an error was added; true with both tones untouched means Off. Tone mode fills
    // the sent side only; TSQL, DCS and a code without a mode column fill both.
    bool modeAndCode(int modec, int codec, Tone& sent, Tone& decoded) {
        const std::string mode = modec >= 0 ? AsciiLower(TrimmedCell(cell(modec))) : "";
        enum { Off, Sent, Both, Dcs, ByCode } kind;
        // Here codec is valid: readTones returns early when none of the four columns exists.
        if (modec < 0) kind = ByCode;
        else if (oneOf(mode, {"", "off", "none", "no"})) kind = Off;
        else if (oneOf(mode, {"tone", "t", "enc", "ctcss enc", "ctcss encode"})) kind = Sent;
        else if (oneOf(mode, {"tsql", "t-sql", "t sql", "ctcss", "tone sql", "ctcss sql"}))
            kind = Both;
        else if (oneOf(mode, {"dcs", "dtcs", "d", "dcs sql"})) kind = Dcs;
        else {
            fail(modec, QuotedText(cell(modec)) + pick(" is not one of Off, Tone, TSQL, DCS",
                                                       " 不是以下之一：Off, Tone, TSQL, DCS"));
            return false;
        }
        if (kind == Off) return true;
        const std::string code = codec >= 0 ? cell(codec) : "";
        const auto tone = toneCell(code, kind == Dcs);
        // A mode that uses a tone needs one, so "none" is refused here although toneCell accepts
        // it.
        if (codec < 0 || !tone || tone->kind == Tone::None) {
            fail(codec >= 0 ? codec : modec,
                 codec < 0 ? pick("the tone mode needs a Tone/Code column",
                                  "亚音模式需要 Tone/Code 列")
                           : toneProblem(code));
            return false;
        }
        // Tone and TSQL are CTCSS modes, so TSQL with "D023N" is an error. DCS needs no such
        // check, because toneCell was told to read the code as DCS.
        if ((kind == Sent || kind == Both) && tone->kind != Tone::Ctcss) {
            fail(codec, QuotedText(code) + pick(" is a DCS code, but the tone mode is ",
                                                " 是 DCS 码，但亚音模式为 ") +
                            QuotedText(cell(modec)));
            return false;
        }
        sent = *tone;
        if (kind != Sent) decoded = *tone;
        return true;
    }

    // Writes any tone as Cross, which names the kind of each direction separately. Sent 67.0 with
    // decoded D023N gives CrossMode "Tone->DTCS", rToneFreq "67.0", RxDtcsCode "023", DtcsPolarity
    // "NN", and leaves DtcsCode and cToneFreq empty.
    void putTones(const Tone& sent, const Tone& decoded, int sentColumn, int decodedColumn) {
        if (sent.kind == Tone::None && decoded.kind == Tone::None) {
            put("Tone", "", sentColumn);
            return;
        }
        auto side = [](const Tone& t) {
            return t.kind == Tone::Ctcss ? "Tone" : t.kind == Tone::Dcs ? "DTCS" : "";
        };
        put("Tone", "Cross", sentColumn);
        put("CrossMode", std::string(side(sent)) + "->" + side(decoded), sentColumn);
        put("rToneFreq", sent.kind == Tone::Ctcss ? sent.value : "", sentColumn);
        put("DtcsCode", sent.kind == Tone::Dcs ? sent.value : "", sentColumn);
        put("cToneFreq", decoded.kind == Tone::Ctcss ? decoded.value : "", decodedColumn);
        put("RxDtcsCode", decoded.kind == Tone::Dcs ? decoded.value : "", decodedColumn);
        // The braces make a string of these two characters, the sent side first; parentheses would
        // take the first as a count.
        put("DtcsPolarity", std::string{sent.polarity, decoded.polarity}, sentColumn);
    }

    // --- the rest ---

    // The name, else the call sign, else the city.
    void readName() {
        // The first of these columns the list has, so that a row with all of them empty still gets
        // an empty Name under a real heading.
        int first = -1;
        for (ListField f : {ListField::Name, ListField::CallSign, ListField::City}) {
            const int c = column(f);
            if (c < 0) continue;
            if (first < 0) first = c;
            if (!TrimmedCell(cell(c)).empty()) return put("Name", cell(c), c);
        }
        if (first >= 0) put("Name", "", first);
    }

    void readChoices() {
        if (const int c = column(ListField::Mode); c >= 0) {
            const std::string w = AsciiLower(TrimmedCell(cell(c)));
            if (oneOf(w, {"fm", "wide", "fm wide", "fmw", "25", "25k", "25.0"})) put("Mode", "FM", c);
            else if (oneOf(w, {"nfm", "narrow", "fm narrow", "fmn", "fm-n", "12.5", "12.5k"}))
                put("Mode", "NFM", c);
            else if (w.empty()) put("Mode", "", c);
            else
                fail(c, QuotedText(cell(c)) + pick(": the radio works in FM only (FM, NFM)",
                                                   "：电台只支持 FM（FM、NFM）"));
        }
        if (const int c = column(ListField::Scan); c >= 0) {
            const std::string w = AsciiLower(TrimmedCell(cell(c)));
            // Scan and Skip have opposite senses: yes to scanning empties Skip, no sets "S". An
            // empty cell writes nothing.
            if (oneOf(w, {"y", "yes", "add", "on", "1"})) put("Skip", "", c);
            else if (oneOf(w, {"n", "no", "del", "off", "0"})) put("Skip", "S", c);
            else if (!w.empty())
                fail(c, QuotedText(cell(c)) + pick(" is not one of Y, N", " 不是以下之一：Y, N"));
        }
        if (const int c = column(ListField::Power); c >= 0) {
            const std::string w = AsciiLower(TrimmedCell(cell(c)));
            // Only the single letters are spelled out; other text goes on as it stands.
            put("Power", w == "h" ? "High" : w == "m" ? "Mid" : w == "l" ? "Low" : cell(c), c);
        }
        const std::pair<ListField, const char*> passed[] = {
            {ListField::Skip, "Skip"},           {ListField::Bcl, "BCL"},
            {ListField::MuteType, "MuteType"},   {ListField::PttId, "PTTID"},
            {ListField::OptSignal, "OptSignal"}, {ListField::CallGroup, "CallGroup"},
            {ListField::Scramble, "Scramble"}};
        for (const auto& [field, common] : passed)
            if (const int c = column(field); c >= 0) put(common, cell(c), c);
    }

    // A row without a position is not an error: the reason goes to positionProblem. Unless the
    // list has both columns, neither is set.
    void readPosition() {
        const int lat = column(ListField::Latitude), lon = column(ListField::Longitude);
        if (lat < 0 || lon < 0) return;
        const std::string a = TrimmedCell(cell(lat)), b = TrimmedCell(cell(lon));
        if (a.empty() || b.empty()) {
            row_.positionProblem = pick("no coordinates (", "没有坐标（") + heading(lat) + ", " +
                                   heading(lon) + pick(")", "）");
            return;
        }
        // ParseGeoPoint splits at the first comma, so a decimal comma gives no point, not a wrong
        // one: "52,52" and "13,40" split after "52", and "52,13,40" is no number.
        row_.position = ParseGeoPoint(a + "," + b);
        if (!row_.position)
            row_.positionProblem = QuotedText(a) + ", " + QuotedText(b) +
                                   pick(" are no coordinates in degrees", " 不是以度为单位的坐标");
    }

    // References to the caller's data, which must outlive the Translator. There must be a heading
    // for each column that has a field.
    const ListHeader& header_;
    const std::vector<std::string>& headings_;
    const CsvRecord& record_;
    bool decimalComma_;
    int lang_;
    TranslatedRow row_;
};

std::optional<double> degrees(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // Fixed format has no exponent, so "1e1" stops after the 1 and the end check refuses it. A
    // leading plus is removed above because from_chars does not take one.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    // from_chars reads "nan" and "inf" too: no place on Earth.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

TranslatedRow TranslateListRow(const ListHeader& header, const std::vector<std::string>& headings,
                               const CsvRecord& record, bool decimalComma, int lang) {
    return Translator(header, headings, record, decimalComma, lang).run();
}

// The same condition as in readPosition: when false, no row gets a position or a reason for
// lacking one.
bool HasCoordinates(const ListHeader& header) {
    const auto& f = header.fieldOfColumn;
    return std::find(f.begin(), f.end(), ListField::Latitude) != f.end() &&
           std::find(f.begin(), f.end(), ListField::Longitude) != f.end();
}

// The haversine formula, from degrees: one degree of latitude gives about 111.2 km. The 180th
// meridian needs no special case: from 179 to -179 dLon is -358 degrees, and the squared sine of
// its half equals that for 2 degrees.
double DistanceKm(GeoPoint a, GeoPoint b) {
    constexpr double kEarthRadiusKm = 6371.0088, kRadians = 3.14159265358979323846 / 180;
    const double dLat = (b.latitude - a.latitude) * kRadians;
    const double dLon = (b.longitude - a.longitude) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRadians) * std::cos(b.latitude * kRadians) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<GeoPoint> ParseGeoPoint(std::string_view text) {
    // The comma goes first, so "52.52, 13.40" splits there and degrees() trims the blank.
    std::size_t split = text.find(',');
    if (split == std::string_view::npos) split = text.find(' ');
    if (split == std::string_view::npos) return std::nullopt;
    const auto lat = degrees(text.substr(0, split)), lon = degrees(text.substr(split + 1));
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) return std::nullopt;
    return GeoPoint{*lat, *lon};
}

}  // namespace radiocps
