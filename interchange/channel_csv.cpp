#include "interchange/channel_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "core/codecs.h"
#include "core/decimal.h"
#include "core/printable_text.h"
#include "core/string_table.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv_tones.h"
#include "interchange/channel_list_layouts.h"
#include "interchange/csv_text.h"
#include "interchange/decimal_compare.h"
#include "interchange/field_bits.h"
#include "interchange/import_limits.h"
#include "interchange/json_export.h"

namespace radiocps {

using namespace channel_table;

namespace {

enum Col : int {
    kLocation,
    kName,
    kFrequency,
    kDuplex,
    kOffset,
    kTone,
    kRToneFreq,
    kCToneFreq,
    kDtcsCode,
    kDtcsPolarity,
    kRxDtcsCode,
    kCrossMode,
    kMode,
    kTStep,
    kSkip,
    kPower,
    kComment,
    kBclCol,
    kMuteTypeCol,
    kPttIdCol,
    kOptSignalCol,
    kCallGroupCol,
    kScrambleCol,
    kColCount
};

const std::array<std::string, kColCount> kNames = {
    "Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",      "Power",        "Comment",    "BCL",
    "MuteType",  "PTTID",     "OptSignal", "CallGroup",    "Scramble"};

// Our own columns and the table column behind each.
constexpr std::pair<Col, int> kOwnColumns[] = {{kBclCol, kBcl},
                                               {kMuteTypeCol, kMuteType},
                                               {kPttIdCol, kPttId},
                                               {kOptSignalCol, kOptSignal},
                                               {kCallGroupCol, kCallGroup},
                                               {kScrambleCol, kScrambleGroup}};

constexpr const char* kTStepText = "5.00";

// A cell as a message quotes it: escaped and shortened.
std::string inQuotes(std::string_view s) { return QuotedText(s); }

// The table as the program shows it in English: the stored values do not depend on the
// language, and the list's words are the English ones.
AppContext englishCopy(const AppContext& context) {
    AppContext copy;  // only what the table needs: no prompter, no other state of the program
    copy.image.bytes() = context.image.bytes();
    copy.ExtendedModel = context.ExtendedModel;
    copy.settings.Lang = kEnglish;
    copy.tones = BuildToneTable(kEnglish);
    ReadBandLimits(copy.image, copy.bands);
    return copy;
}

std::string mhz6(std::int64_t units) { return FormatFixed(units * 10, 6); }

// Band 0 or 1 holding the frequency, or -1.
int bandOf(const BandLimits& limits, std::int64_t units) {
    for (int band : {0, 1})
        if (!limits.isEmpty(band) && units >= limits.lower[band] * kUnitsPerMHz &&
            units <= limits.upper[band] * kUnitsPerMHz)
            return band;
    return -1;
}

std::string bandsText(const BandLimits& limits, int lang) {
    std::string text;
    for (int band : {0, 1}) {
        if (limits.isEmpty(band)) continue;
        if (!text.empty()) text += Pick(lang, " and ", " 和 ");
        text += std::to_string(limits.lower[band]) + "-" + std::to_string(limits.upper[band]);
    }
    return text.empty() ? "none" : text + " MHz";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// --- import: one row's values, checked, before anything is stored ---

struct RowPlan {
    int row = 0;
    int channel = 0;
    bool erase = false;
    std::optional<std::int64_t> rx;  // none: the row gives no Frequency, the channel keeps its
    std::string rxGiven;             // the Frequency as given
    bool txGiven = false;
    std::optional<std::int64_t> tx;  // none: no TX
    bool tonesGiven = false;
    ChannelTones tones;
    std::vector<std::pair<int, std::string>> choices;  // table column, English list text
    std::optional<std::string> name;
    std::string rxLabel = "Frequency", txLabel = "Offset";  // the list's headings
};

// A frequency of more than four digits before the point is no frequency of any radio; its
// 10 Hz units would not even fit a number.
bool isHugeNumber(const std::string& number) {
    return CompareWith(ParseLeadingDecimal(number), 10000) >= 0;
}

// A list column of the CSV: its words (lower case, for matching in any case) and the table's
// text for each; made once for a whole list.
struct ListColumn {
    Col csv;
    int column;
    std::vector<std::pair<std::string, std::string>> words;
    std::string allowed;  // "FM, NFM", for a message
};

std::vector<ListColumn> listColumns(const ChannelRecordModel& table, const AppContext& context,
                                    int lang) {
    std::vector<ListColumn> lists = {
        {kMode, kWideNarrow, {{"FM", context.text(1217)}, {"NFM", context.text(1218)}}, {}},
        {kSkip, kScan, {{"", context.text(1221)}, {"S", context.text(1220)}}, {}},
        {kPower, kTxPower, {}, {}}};
    for (const auto& [c, column] : kOwnColumns)
        if (column != kScrambleGroup || context.ExtendedModel) lists.push_back({c, column, {}, {}});
    for (ListColumn& list : lists) {
        if (list.words.empty())
            for (const std::string& text : table.choiceTexts(list.column))
                list.words.emplace_back(text, text);
        std::vector<std::string> allowed;
        for (auto& [word, text] : list.words) {
            allowed.push_back(word.empty() ? Pick(lang, "(empty)", "（空）") : word);
            word = AsciiLower(word);
        }
        list.allowed = joined(allowed);
    }
    return lists;
}

class RowReader {
public:
    RowReader(const std::array<int, kColCount>& index, const std::vector<ListColumn>& lists,
              const CsvRecord& record, const ChannelRecordModel& table, const AppContext& context,
              int lang, bool decimalComma, const std::array<std::string, kColCount>& labels)
        : decimalComma_(decimalComma),
          labels_(labels),
          index_(index),
          lists_(lists),
          record_(record),
          table_(table),
          context_(context),
          lang_(lang) {}

    std::vector<ColumnError> errors;
    std::vector<ColumnError> warnings;
    const char* pick(const char* english, const char* chinese) const {
        return Pick(lang_, english, chinese);
    }

    // The list has the column and the row has its cell: a row that ends early gives no value
    // for the columns after its end, and those keep the channel's values.
    bool has(Col c) const {
        return index_[c] >= 0 && std::size_t(index_[c]) < record_.fields.size();
    }
    std::string value(Col c) const { return has(c) ? record_.fields[std::size_t(index_[c])] : ""; }

    RowPlan read() {
        RowPlan plan;
        plan.row = record_.row;
        plan.rxLabel = label(kFrequency);
        plan.txLabel = label(kOffset);
        const std::string location = TrimmedCell(value(kLocation));
        const bool digits = !location.empty() && location.size() <= 3 &&
                            std::all_of(location.begin(), location.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        plan.channel = digits ? std::stoi(location) : -1;
        if (plan.channel < 0 || plan.channel >= layout::kChannelCount) {
            fail(kLocation, inQuotes(location) +
                                pick(" is not a channel number 0-199", " 不是 0-199 的信道号"));
            return plan;
        }
        const int tableRow = plan.channel + kFirstChannelRow;
        if (has(kFrequency)) {
            if (TrimmedCell(value(kFrequency)).empty()) {
                plan.erase = true;  // as clearing the RX cell of the table
                return plan;
            }
            plan.rx = frequency(kFrequency, value(kFrequency), "");
            if (!plan.rx) return plan;
            plan.rxGiven = *PlainNumber(value(kFrequency), decimalComma_);
        } else if (table_.isEmptyRow(tableRow)) {
            fail(kFrequency, pick("channel ", "信道 ") + std::to_string(plan.channel) +
                                 pick(" is not in use: the row needs a Frequency",
                                      " 未使用：此行须给出 Frequency"));
            return plan;
        }
        // Offsets count from the RX frequency the channel will have.
        const std::int64_t rx = plan.rx ? *plan.rx : FrequencyUnits(table_.cell(tableRow, kRxFreq));
        readDuplex(plan, rx);
        readTones(plan);
        readChoices(plan);
        if (has(kName)) plan.name = name(FromSpreadsheetText(value(kName)));
        return plan;
    }

private:
    // The list's own heading of a column, for messages.
    const std::string& label(Col c) const { return labels_[c]; }
    void fail(Col c, std::string message) { errors.push_back({label(c), std::move(message)}); }

    std::optional<std::int64_t> frequency(Col c, const std::string& text, const std::string& what) {
        const auto number = PlainNumber(text, decimalComma_);
        if (!number) {
            fail(c,
                 inQuotes(text) + pick(" is not a frequency in MHz", " 不是以 MHz 为单位的频率"));
            return std::nullopt;
        }
        if (isHugeNumber(*number)) {
            outOfBands(c, what + inQuotes(TrimmedCell(text)));
            return std::nullopt;
        }
        return inBand(c, *ParseFrequency(*number), what);
    }

    std::optional<std::int64_t> inBand(Col c, std::int64_t units, const std::string& what) {
        if (IsInBand(context_.bands.Limits, units)) return units;
        outOfBands(c, what + mhz6(units));
        return std::nullopt;
    }

    void outOfBands(Col c, const std::string& frequency) {
        fail(c, frequency + pick(" MHz is outside the radio's bands (", " MHz 超出电台的频段（") +
                    bandsText(context_.bands.Limits, lang_) + pick(")", "）"));
    }

    void readDuplex(RowPlan& plan, std::int64_t rx) {
        if (!has(kDuplex)) return keepDuplex(plan, rx);
        const std::string duplex = AsciiLower(TrimmedCell(value(kDuplex)));
        plan.txGiven = true;
        if (duplex.empty()) {
            plan.tx = rx;
        } else if (duplex == "off") {
            plan.tx.reset();
        } else if (duplex == "split") {
            if (TrimmedCell(value(kOffset)).empty())
                fail(kOffset, pick("missing: a Duplex of split needs the TX frequency in MHz",
                                   "缺失：Duplex 为 split 时需要以 MHz 为单位的发射频率"));
            else
                plan.tx = frequency(kOffset, value(kOffset), "TX ");
        } else if (duplex == "+" || duplex == "-") {
            const auto offset = offsetUnits(duplex);
            if (offset)
                plan.tx = inBand(kOffset, duplex == "+" ? rx + *offset : rx - *offset,
                                 "TX (Frequency " + duplex + " Offset) ");
        } else {
            fail(kDuplex,
                 inQuotes(value(kDuplex)) + pick(" is not one of (empty), +, -, split, off",
                                                 " 不是以下之一：（空）, +, -, split, off"));
        }
    }

    // The Offset cell of a "+" or "-" row in 10 Hz units, or none with the error.
    std::optional<std::int64_t> offsetUnits(const std::string& duplex) {
        if (TrimmedCell(value(kOffset)).empty()) {
            // No column, a short row or an empty cell: there is no text to quote.
            fail(kOffset, pick("missing: a Duplex of + or - needs an offset in MHz",
                               "缺失：Duplex 为 + 或 - 时需要以 MHz 为单位的频差"));
            return std::nullopt;
        }
        const auto number = PlainNumber(value(kOffset), decimalComma_);
        if (!number) {
            fail(kOffset, inQuotes(value(kOffset)) +
                              pick(" is not an offset in MHz", " 不是以 MHz 为单位的频差"));
            return std::nullopt;
        }
        if (isHugeNumber(*number)) {
            outOfBands(kOffset, "TX (Frequency " + duplex + " Offset) " + inQuotes(*number));
            return std::nullopt;
        }
        return *ParseFrequency(*number);
    }

    // A list without a Duplex column keeps each channel's duplex, as export would write it: a
    // repeater given another Frequency keeps its offset (TX moves with RX), a simplex channel
    // stays simplex, a split or receive-only one keeps its TX. An Offset cell is the offset of
    // that duplex (a split channel's TX); a channel without one can take none.
    void keepDuplex(RowPlan& plan, std::int64_t rx) {
        const int row = plan.channel + kFirstChannelRow;
        const bool offsetGiven = has(kOffset) && !TrimmedCell(value(kOffset)).empty();
        if (!plan.rx && !offsetGiven) return;
        std::string duplex;
        std::int64_t offset = 0;
        const bool isNew = table_.isEmptyRow(row);
        const std::string& txCell = table_.cell(row, kTxFreq);
        if (!isNew && txCell.empty()) {
            duplex = "off";
        } else if (!isNew) {
            const std::int64_t oldRx = FrequencyUnits(table_.cell(row, kRxFreq));
            const std::int64_t oldTx = FrequencyUnits(txCell);
            if (oldTx == oldRx)
                duplex = "";
            else if (bandOf(context_.bands.Limits, oldTx) != bandOf(context_.bands.Limits, oldRx))
                duplex = "split";
            else
                duplex = oldTx > oldRx ? "+" : "-";
            offset = oldTx > oldRx ? oldTx - oldRx : oldRx - oldTx;
        }
        if (duplex == "split") {
            if (offsetGiven) {
                plan.txGiven = true;
                plan.tx = frequency(kOffset, value(kOffset), "TX ");
            }
            return;
        }
        if (duplex == "+" || duplex == "-") {
            const std::optional<std::int64_t> given =
                offsetGiven ? offsetUnits(duplex) : std::optional<std::int64_t>(offset);
            if (!given) return;
            plan.txGiven = true;
            plan.tx = inBand(offsetGiven ? kOffset : kFrequency,
                             duplex == "+" ? rx + *given : rx - *given,
                             "TX (Frequency " + duplex + " Offset) ");
            return;
        }
        // Simplex (a new channel too) or receive only: no offset to give without a Duplex.
        if (offsetGiven) {
            const auto number = PlainNumber(value(kOffset), decimalComma_);
            if (!number || CompareWith(ParseLeadingDecimal(*number), 0) != 0) {
                fail(kOffset,
                     inQuotes(value(kOffset)) +
                         (duplex == "off"
                              ? pick(": the channel has no TX; an Offset needs a Duplex column",
                                     "：该信道不发射；Offset 需要 Duplex 列")
                              : pick(": the channel is simplex; an Offset needs a Duplex column "
                                     "(+, - or split)",
                                     "：该信道为单频；Offset 需要 Duplex 列（+、- 或 split）")));
                return;
            }
        }
        if (duplex.empty() && plan.rx && !isNew) {
            plan.txGiven = true;
            plan.tx = rx;
        }
    }

    // Whether the channel sends at all once the row is stored: the row's Duplex, or else the
    // channel as it is (a new channel sends on its RX frequency).
    bool hasTx(const RowPlan& plan) const {
        if (plan.txGiven) return plan.tx.has_value();
        const int row = plan.channel + kFirstChannelRow;
        return table_.isEmptyRow(row) || !table_.cell(row, kTxFreq).empty();
    }

    void readTones(RowPlan& plan) {
        if (!has(kTone)) return readTonesOfChannelMode(plan);
        CsvToneColumns columns;
        columns.tone = TrimmedCell(value(kTone));
        columns.rToneFreq = value(kRToneFreq);
        columns.cToneFreq = value(kCToneFreq);
        columns.dtcsCode = value(kDtcsCode);
        columns.dtcsPolarity = has(kDtcsPolarity) ? TrimmedCell(value(kDtcsPolarity)) : "NN";
        columns.rxDtcsCode = value(kRxDtcsCode);
        columns.crossMode = TrimmedCell(value(kCrossMode));
        applyTones(plan, columns);
    }

    // The tone columns a mode reads (CrossMode aside); none when its cross mode is no known one,
    // which the tone reader then names.
    static std::optional<std::set<Col>> columnsUsed(const CsvToneColumns& columns) {
        const std::string mode = AsciiLower(columns.tone);
        if (mode.empty()) return std::set<Col>{};
        if (mode == "tone") return std::set<Col>{kRToneFreq};
        if (mode == "tsql") return std::set<Col>{kCToneFreq};
        if (mode == "dtcs") return std::set<Col>{kDtcsCode, kDtcsPolarity};
        const std::string cross = AsciiLower(columns.crossMode);
        const std::size_t arrow = cross.find("->");
        if (mode != "cross" || arrow == std::string::npos) return std::nullopt;
        std::set<Col> used;
        const std::string left = cross.substr(0, arrow), right = cross.substr(arrow + 2);
        if (left == "tone") used.insert(kRToneFreq);
        if (left == "dtcs") used.insert({kDtcsCode, kDtcsPolarity});
        if (right == "tone") used.insert(kCToneFreq);
        if (right == "dtcs") used.insert({kRxDtcsCode, kDtcsPolarity});
        if ((!left.empty() && left != "tone" && left != "dtcs") ||
            (!right.empty() && right != "tone" && right != "dtcs"))
            return std::nullopt;
        return used;
    }

    // Tone columns in a list without a Tone column: the row keeps the channel's tone mode, and
    // each cell given is the tone that mode uses (rToneFreq the sent tone of a Tone channel).
    // A cell the mode has no use for, or a CrossMode needing a tone the channel does not hold,
    // refuses the row: the list would mean a tone the channel would not get. An empty cell
    // keeps the channel's value.
    void readTonesOfChannelMode(RowPlan& plan) {
        std::set<Col> given;
        for (Col c : {kRToneFreq, kCToneFreq, kDtcsCode, kDtcsPolarity, kRxDtcsCode, kCrossMode})
            if (has(c) && !TrimmedCell(value(c)).empty()) given.insert(c);
        if (given.empty()) return;
        const int row = plan.channel + kFirstChannelRow;
        const bool isNew = table_.isEmptyRow(row);
        auto tone = [&](int column) {
            const std::string text = isNew ? std::string() : table_.cell(row, column);
            return text.empty() ? std::string("None") : text;
        };
        const CsvToneColumns current = ToneColumnsFor({tone(kEncode), tone(kDecode)});
        CsvToneColumns columns = current;
        if (given.count(kRToneFreq)) columns.rToneFreq = value(kRToneFreq);
        if (given.count(kCToneFreq)) columns.cToneFreq = value(kCToneFreq);
        if (given.count(kDtcsCode)) columns.dtcsCode = value(kDtcsCode);
        if (given.count(kDtcsPolarity)) columns.dtcsPolarity = TrimmedCell(value(kDtcsPolarity));
        if (given.count(kRxDtcsCode)) columns.rxDtcsCode = value(kRxDtcsCode);
        const std::string mode = current.tone.empty() ? pick("(none)", "（无）") : current.tone;
        if (given.count(kCrossMode)) {
            if (current.tone != "Cross")
                return fail(kCrossMode,
                            inQuotes(value(kCrossMode)) +
                                pick(": the list has no Tone column and the channel's tone mode ",
                                     "：列表没有 Tone 列，而该信道的亚音模式 ") +
                                mode + pick(" is not Cross", " 不是 Cross"));
            columns.crossMode = TrimmedCell(value(kCrossMode));
        }
        const auto before = columnsUsed(current);
        const auto after = columnsUsed(columns);
        if (before && after) {
            for (Col c : given)
                if (c != kCrossMode && !after->count(c))
                    return fail(c, inQuotes(value(c)) +
                                       pick(": the list has no Tone column and the channel's "
                                            "tone mode ",
                                            "：列表没有 Tone 列，而该信道的亚音模式 ") +
                                       mode + pick(" uses no ", " 不使用 ") + kNames[c]);
            for (Col c : *after)
                if (!given.count(c) && !before->count(c))
                    return fail(kCrossMode,
                                inQuotes(value(kCrossMode)) + pick(" needs a ", " 需要 ") +
                                    kNames[c] +
                                    pick(" the channel does not hold (the list has no Tone column)",
                                         "，该信道没有此值（列表没有 Tone 列）"));
        }
        applyTones(plan, columns);
    }

    void applyTones(RowPlan& plan, const CsvToneColumns& columns) {
        ParsedTones parsed = TonesFromColumns(columns, context_.tones, lang_, decimalComma_);
        for (ColumnError& e : parsed.errors) {
            const auto c = std::find(kNames.begin(), kNames.end(), e.column);
            if (c != kNames.end()) e.column = label(Col(c - kNames.begin()));
            errors.push_back(std::move(e));
        }
        plan.tonesGiven = true;
        plan.tones = parsed.tones;
        if (!hasTx(plan) && plan.tones.encode != "None") {
            warnings.push_back(
                {label(kTone), (plan.txGiven ? pick("Duplex off: no TX, so the sent tone ",
                                                     "Duplex 为 off，不发射，所以发送亚音 ")
                                              : pick("the channel has no TX, so the sent tone ",
                                                     "该信道不发射，所以发送亚音 ")) +
                                    plan.tones.encode + pick(" is dropped", " 被舍弃")});
            plan.tones.encode = "None";
        }
    }

    // A list column: the table's text for the CSV word; an empty cell keeps the value.
    void choice(RowPlan& plan, const ListColumn& list) {
        if (!has(list.csv)) return;
        const std::string word = AsciiLower(TrimmedCell(value(list.csv)));
        for (const auto& [csvWord, text] : list.words) {
            if (csvWord == word) {
                plan.choices.emplace_back(list.column, text);
                return;
            }
        }
        if (word.empty()) return;
        fail(list.csv,
             inQuotes(value(list.csv)) + pick(" is not one of ", " 不是以下之一：") + list.allowed);
    }

    void readChoices(RowPlan& plan) {
        for (const ListColumn& list : lists_) choice(plan, list);
        if (!context_.ExtendedModel) {
            // Without a scrambler the table neither shows nor keeps a group.
            const std::string word = AsciiLower(TrimmedCell(value(kScrambleCol)));
            if (has(kScrambleCol) && !word.empty() && word != "off")
                fail(kScrambleCol,
                     inQuotes(value(kScrambleCol)) + pick(": this radio has no scrambler, only Off",
                                                          "：本电台没有扰频，只能为 Off"));
        }
    }

    // The radio keeps six characters from space to "z"; a longer name is cut.
    std::optional<std::string> name(const std::string& text) {
        std::string kept;
        std::size_t characters = 0, i = 0;
        while (i < text.size()) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = lead < 0x80    ? 1
                                       : lead >= 0xF0 ? 4
                                       : lead >= 0xE0 ? 3
                                       : lead >= 0xC0 ? 2
                                                      : 1;
            if (++characters <= layout::kNameSize) {
                if (lead < 32 || lead > 122) {
                    fail(kName, inQuotes(text) + pick(": the character ", "：字符 ") +
                                    inQuotes(text.substr(i, length)) +
                                    pick(" cannot be stored (the radio keeps space to z)",
                                         " 无法存储（电台只存空格到 z）"));
                    return std::nullopt;
                }
                kept += text[i];
            }
            i += length;
        }
        if (characters > layout::kNameSize)
            warnings.push_back(
                {label(kName),
                 inQuotes(text) + pick(" cut to ", " 截为 ") + inQuotes(kept) +
                     pick(" (the radio keeps six characters)", "（电台只存六个字符）")});
        // The table keeps a name as it shows it: without blanks at either end.
        if (const std::string shown = ShownName(kept); shown != kept) {
            warnings.push_back({label(kName), inQuotes(kept) + pick(" stored as ", " 存为 ") +
                                                   inQuotes(shown) +
                                                   pick(" (a name is kept without blanks at "
                                                        "either end)",
                                                        "（名称两端的空格不保存）")});
            kept = shown;
        }
        return kept;
    }

    bool decimalComma_;  // a list separated by ';' may write "145,5"
    const std::array<std::string, kColCount>& labels_;
    const std::array<int, kColCount>& index_;
    const std::vector<ListColumn>& lists_;
    const CsvRecord& record_;
    const ChannelRecordModel& table_;
    const AppContext& context_;
    int lang_;
};

std::string rowText(int row, int lang) {
    return Pick(lang, "row ", "第 ") + std::to_string(row) + Pick(lang, "", " 行");
}

std::string rowMessage(int row, const ColumnError& e, int lang) {
    return rowText(row, lang) + Pick(lang, ", ", "，") + e.column + Pick(lang, ": ", "：") +
           e.message;
}

// Stores a row as the table stores typed values, noting the bits of every field it stores:
// nothing is stored where the channel already shows the value, and a value moved onto the
// channel grid says so.
class RowStore {
public:
    RowStore(ChannelRecordModel& table, const AppContext& context, int lang, ImageBits& stored,
             std::vector<std::string>& warnings)
        : table_(table), context_(context), lang_(lang), stored_(stored), warnings_(warnings) {}

    void apply(const RowPlan& plan) {
        plan_ = &plan;
        row_ = plan.channel + kFirstChannelRow;
        const std::string channel = "channels[" + std::to_string(plan.channel) + "]";
        if (plan.erase) {
            if (table_.isEmptyRow(row_)) return;
            table_.DeleteChannel(row_);
            AddFieldBits(channel, stored_);
            return;
        }
        if (plan.rx && (table_.isEmptyRow(row_) || cellUnits(kRxFreq) != *plan.rx)) {
            const bool created = table_.isEmptyRow(row_);
            table_.StoreRx(row_, checked(*plan.rx, plan.rxLabel, plan.rxGiven));
            // A new channel is written whole, as the table creates it.
            AddFieldBits(created ? channel : channel + ".rxFreq", stored_);
        }
        if (plan.txGiven) {
            const bool hadTx = !table_.cell(row_, kTxFreq).empty();
            if (!plan.tx) {
                if (hadTx) {
                    table_.RemoveTx(row_);
                    AddTxRemovalBits(plan.channel, stored_);
                }
            } else if (!hadTx || cellUnits(kTxFreq) != *plan.tx) {
                // TX = RX says nothing new of an RX frequency moved onto the grid.
                const bool sameAsRx = plan.rx && *plan.tx == *plan.rx;
                table_.StoreTx(row_, checked(*plan.tx, plan.txLabel,
                                             sameAsRx ? std::string() : mhz6(*plan.tx)));
                field(kTxFreq);
                if (!hadTx) field(kEncode);  // the encode tone a channel without TX holds: none
            }
        }
        if (plan.tonesGiven) {
            store(kDecode, plan.tones.decode,
                  [&](const std::string& t) { table_.StoreTone(row_, kDecode, t); });
            if (!table_.cell(row_, kTxFreq).empty())
                store(kEncode, plan.tones.encode,
                      [&](const std::string& t) { table_.StoreTone(row_, kEncode, t); });
        }
        for (const auto& [column, text] : plan.choices)
            store(column, text,
                  [&, c = column](const std::string& t) { table_.StoreChoice(row_, c, t); });
        if (plan.name)
            store(kChName, *plan.name, [&](const std::string& t) { table_.StoreName(row_, t); });
    }

private:
    std::int64_t cellUnits(int column) const { return FrequencyUnits(table_.cell(row_, column)); }
    void field(int column) {
        AddFieldBits("channels[" + std::to_string(plan_->channel) + "]." + ChannelColumnKey(column),
                     stored_);
    }
    template <typename Store>
    void store(int column, const std::string& text, Store doStore) {
        if (table_.cell(row_, column) == text) return;
        doStore(text);
        field(column);
    }
    // The frequency as the table stores it: on the channel grid; a frequency given (empty for
    // none to mention) that is not on it is noted.
    std::string checked(std::int64_t units, const std::string& column, const std::string& given) {
        const std::string text =
            CheckFrequencyText(context_.bands.Limits, FormatFrequency(units)).text;
        if (!given.empty() && !SameDecimalValue(given, text))
            warnings_.push_back(
                rowMessage(plan_->row,
                           {column, given + Pick(lang_, " MHz stored as ", " MHz 存为 ") + text +
                                        Pick(lang_, ", the nearest frequency the radio keeps",
                                             "，电台可存的最接近频率")},
                           lang_));
        return text;
    }

    ChannelRecordModel& table_;
    const AppContext& context_;
    int lang_;
    ImageBits& stored_;
    std::vector<std::string>& warnings_;
    const RowPlan* plan_ = nullptr;
    int row_ = 0;
};

}  // namespace

const std::vector<std::string>& ChannelCsvColumns() {
    static const std::vector<std::string> columns(kNames.begin(), kNames.end());
    return columns;
}

std::string ExportChannelCsv(const AppContext& context) {
    AppContext english = englishCopy(context);
    ChannelRecordModel table(english);
    table.LoadAll();
    const BandLimits& limits = english.bands.Limits;

    std::string out;
    for (const std::string& name : kNames) out += (out.empty() ? "" : ",") + name;
    out += '\n';
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        const int row = channel + kFirstChannelRow;
        if (table.isEmptyRow(row)) continue;
        const std::int64_t rx = FrequencyUnits(table.cell(row, kRxFreq));
        const std::string& txCell = table.cell(row, kTxFreq);
        std::string duplex, offset = mhz6(0);
        if (txCell.empty()) {
            duplex = "off";
        } else if (const std::int64_t tx = FrequencyUnits(txCell); tx != rx) {
            // Across the two bands the TX frequency itself is clearer than a huge offset.
            if (bandOf(limits, tx) != bandOf(limits, rx)) {
                duplex = "split";
                offset = mhz6(tx);
            } else {
                duplex = tx > rx ? "+" : "-";
                offset = mhz6(tx > rx ? tx - rx : rx - tx);
            }
        }
        const std::string& encode = table.cell(row, kEncode);
        const CsvToneColumns tones =
            ToneColumnsFor({encode.empty() ? "None" : encode, table.cell(row, kDecode)});

        const std::array<std::string, kColCount> fields = {
            std::to_string(channel),
            SpreadsheetText(table.cell(row, kChName)),
            mhz6(rx),
            duplex,
            offset,
            tones.tone,
            tones.rToneFreq,
            tones.cToneFreq,
            tones.dtcsCode,
            tones.dtcsPolarity,
            tones.rxDtcsCode,
            tones.crossMode,
            table.cell(row, kWideNarrow) == english.text(1217) ? "FM" : "NFM",
            kTStepText,
            table.cell(row, kScan) == english.text(1220) ? "S" : "",
            table.cell(row, kTxPower),
            "",
            table.cell(row, kBcl),
            table.cell(row, kMuteType),
            table.cell(row, kPttId),
            table.cell(row, kOptSignal),
            table.cell(row, kCallGroup),
            table.cell(row, kScrambleGroup),
        };
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            out += CsvField(fields[i]);
        }
        out += '\n';
    }
    return out;
}


namespace {

// A data row ready for the reader: its cells where the reader looks for them, with the list's
// headings for the messages.
struct PreparedRow {
    CsvRecord record;
    std::array<int, kColCount> index;
    bool translated = false;  // of another layout: its headings are its own
    std::array<std::string, kColCount> ownLabels;
    const std::array<std::string, kColCount>& labels() const {
        return translated ? ownLabels : kNames;
    }
    std::vector<ColumnError> errors;                // found while translating
    std::optional<GeoPoint> position;
    std::string positionProblem;
    double distance = 0;
};

bool isBlank(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return TrimmedCell(f).empty(); });
}

// A row of another layout, its cells in the common layout's columns.
PreparedRow translated(const ListHeader& header, const std::vector<std::string>& headings,
                       const CsvRecord& source, bool decimalComma, int lang) {
    TranslatedRow t = TranslateListRow(header, headings, source, decimalComma, lang);
    PreparedRow row;
    row.translated = true;
    row.record.row = source.row;
    row.index.fill(-1);
    row.ownLabels = kNames;
    for (CommonCell& cell : t.cells) {
        const auto c = std::size_t(std::find(kNames.begin(), kNames.end(), cell.column) -
                                   kNames.begin());
        row.index[c] = int(row.record.fields.size());
        row.record.fields.push_back(std::move(cell.value));
        row.ownLabels[c] = std::move(cell.heading);
    }
    row.errors = std::move(t.errors);
    row.position = t.position;
    row.positionProblem = std::move(t.positionProblem);
    return row;
}

// The refusal of a header of no known layout: its columns, and the layouts with theirs.
std::string unknownHeader(const std::vector<std::string>& header, int lang) {
    std::vector<std::string> columns;
    for (const std::string& h : header)
        if (!TrimmedCell(h).empty()) columns.push_back(EscapedText(TrimmedCell(h)));
    return rowText(1, lang) + Pick(lang, ": the columns (", "：列（") + joined(columns) +
           Pick(lang,
                ") are those of no layout known; give a column mapping. The layouts known "
                "(* the columns each needs):",
                "）不属于任何已知格式；请给出列映射。已知格式（* 为必需的列）：") +
           KnownLayoutsText(ChannelCsvColumns(), lang);
}

std::string kmText(double km) {
    std::string text = FormatFixed(std::llround(km * 10), 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

}  // namespace

ChannelCsvImport ImportChannelCsv(const AppContext& base, std::string_view text, bool skipInvalid) {
    ChannelListOptions options;
    options.skipInvalid = skipInvalid;
    return ImportChannelList(base, text, options);
}

ChannelCsvImport ImportChannelList(const AppContext& base, std::string_view text,
                                   const ChannelListOptions& options) {
    ChannelCsvImport result;
    const int lang = base.settings.Lang;  // of the messages; the list's words are English
    auto pick = [lang](const char* english, const char* chinese) {
        return std::string(Pick(lang, english, chinese));
    };
    if (text.size() > kLargestImportText) {
        result.errors.push_back(TooLargeImportText(lang));
        return result;
    }
    const CsvText csv = ReadCsv(text);
    if (csv.unclosedQuoteRow) {
        result.errors.push_back(rowText(*csv.unclosedQuoteRow, lang) +
                                pick(": a quoted field is not closed", "：引号内的字段没有结束"));
        return result;
    }
    if (csv.records.empty()) {
        result.errors.push_back(pick("the list is empty: the first row must name the columns",
                                     "列表为空：第一行须为列名"));
        return result;
    }
    const bool decimalComma = csv.separator == ';';
    const std::vector<std::string>& header = csv.records[0].fields;

    // The layout: a mapping given, the common layout (it has a Location), or another one.
    std::array<int, kColCount> index;
    index.fill(-1);
    std::vector<std::string> unknown;
    std::optional<ListHeader> other;
    const bool common =
        !options.mapping && std::any_of(header.begin(), header.end(), [](const std::string& h) {
            return HeadingKey(h) == "location";
        });
    if (options.mapping) {
        other = MapListHeader(header, *options.mapping, lang);
        other->kind = ListLayoutKind::Mapped;
    } else if (!common) {
        other = MatchListLayout(header, lang);
        if (!other) {
            result.errors.push_back(unknownHeader(header, lang));
            result.unknownHeader = true;
            return result;
        }
    }
    if (other) {
        if (!other->errors.empty()) {
            result.errors = other->errors;
            return result;
        }
        unknown = other->unknown;
    } else {
        // Columns by name, in any order and any case.
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string name = AsciiLower(TrimmedCell(header[i]));
            if (name.empty()) continue;  // spreadsheets may add empty columns
            const auto known =
                std::find_if(kNames.begin(), kNames.end(),
                             [&](const std::string& n) { return AsciiLower(n) == name; });
            if (known == kNames.end()) {
                unknown.push_back(EscapedText(TrimmedCell(header[i])));
                continue;
            }
            const auto c = std::size_t(known - kNames.begin());
            if (index[c] >= 0) {
                result.errors.push_back(rowText(1, lang) + pick(": the column ", "：") + *known +
                                        pick(" appears twice", " 列出现两次"));
                return result;
            }
            index[c] = int(i);
        }
    }
    const ListLayout& listLayout = ListLayoutOf(other ? other->kind : ListLayoutKind::Common);
    result.layout = Pick(lang, listLayout.english, listLayout.chinese);
    if (!unknown.empty())
        result.warnings.push_back(pick("columns not known, ignored: ", "未知的列，已忽略：") +
                                  joined(unknown));
    const bool namesChannels =
        !other || std::find(other->fieldOfColumn.begin(), other->fieldOfColumn.end(),
                            ListField::Channel) != other->fieldOfColumn.end();
    result.namesChannels = namesChannels;
    result.hasCoordinates = other && HasCoordinates(*other);
    if (options.near && !result.hasCoordinates) {
        result.errors.push_back(pick("the list has no coordinates: choosing by distance needs "
                                     "its latitude and longitude columns",
                                     "列表没有坐标：按距离选择需要纬度和经度列"));
        return result;
    }
    ListPlacement placement = options.placement;
    if (placement == ListPlacement::AsListed && !namesChannels) placement = ListPlacement::Append;
    if (placement == ListPlacement::At &&
        (options.at < 0 || options.at >= layout::kChannelCount)) {
        result.errors.push_back(pick("the first channel must be 0-199", "起始信道须为 0-199"));
        return result;
    }

    // The rows, each in the common layout's columns.
    std::vector<PreparedRow> rows;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        if (isBlank(record)) continue;
        ++result.rowsRead;
        if (other) {
            rows.push_back(translated(*other, header, record, decimalComma, lang));
            continue;
        }
        // Cells missing at the end of a short row give no value: the channel keeps its own.
        std::vector<std::string> missing;
        for (int c = 0; c < kColCount; ++c)
            if (c != kTStep && c != kComment && index[std::size_t(c)] >= 0 &&
                std::size_t(index[std::size_t(c)]) >= record.fields.size())
                missing.push_back(kNames[std::size_t(c)]);
        if (!missing.empty())
            result.warnings.push_back(
                rowText(record.row, lang) + pick(": the row ends before its ", "：此行在 ") +
                joined(missing) +
                pick(" cells; the channel keeps those values", " 之前结束；信道保留这些值"));
        PreparedRow row;
        row.record = record;
        row.index = index;
        rows.push_back(std::move(row));
    }
    result.summary = pick("read as ", "按") + result.layout + pick(", ", "读取，") +
                     std::to_string(result.rowsRead) + pick(result.rowsRead == 1 ? " row" : " rows",
                                                            " 行");

    // Near me first: the rows within the distance, nearest first.
    if (options.near) {
        std::vector<PreparedRow> kept;
        int farther = 0;
        for (PreparedRow& row : rows) {
            if (!row.position) {
                result.leftOut.push_back(rowText(row.record.row, lang) + pick(": ", "：") +
                                         row.positionProblem + pick(", left out", "，未导入"));
                continue;
            }
            row.distance = DistanceKm(*options.near, *row.position);
            if (options.withinKm && row.distance > *options.withinKm) {
                ++farther;
                continue;
            }
            kept.push_back(std::move(row));
        }
        std::stable_sort(kept.begin(), kept.end(), [](const PreparedRow& a, const PreparedRow& b) {
            return a.distance < b.distance;
        });
        rows = std::move(kept);
        result.summary += pick("; ", "；") + std::to_string(rows.size()) +
                          (options.withinKm ? pick(" within ", " 行在 ") + kmText(*options.withinKm) +
                                                  pick(" km", " 公里内")
                                            : pick(" with coordinates", " 行有坐标")) +
                          pick(", nearest first", "，由近及远");
        if (farther) result.summary += pick(" (", "（") + std::to_string(farther) +
                                       pick(" farther)", " 行更远）");
    }

    // The table is loaded once the list's shape is known to be one.
    AppContext english = englishCopy(base);
    ChannelRecordModel table(english);
    table.LoadAll();
    const std::vector<ListColumn> lists = listColumns(table, english, lang);
    int next = 0;  // the channel the next placed row goes to
    if (placement == ListPlacement::At) next = options.at;
    if (placement == ListPlacement::Append)
        for (int channel = 0; channel < layout::kChannelCount; ++channel)
            if (!table.isEmptyRow(channel + kFirstChannelRow)) next = channel + 1;
    std::vector<RowPlan> plans;
    std::map<int, int> rowOfChannel;
    for (PreparedRow& row : rows) {
        // A row past channel 199 is still checked (as if for the last channel), so that a list's
        // errors are its errors wherever it is placed; a sound one is listed and left out.
        const bool beyond = placement != ListPlacement::AsListed && next >= layout::kChannelCount;
        if (placement != ListPlacement::AsListed) {
            int& cell = row.index[kLocation];
            if (cell < 0 || std::size_t(cell) >= row.record.fields.size()) {
                if (cell < 0) cell = int(row.record.fields.size());
                row.record.fields.resize(std::size_t(cell) + 1);
            }
            row.record.fields[std::size_t(cell)] =
                std::to_string(beyond ? layout::kChannelCount - 1 : next);
        }
        RowReader reader(row.index, lists, row.record, table, english, lang, decimalComma,
                         row.labels());
        RowPlan plan = reader.read();
        reader.errors.insert(reader.errors.begin(), row.errors.begin(), row.errors.end());
        if (reader.errors.empty() && placement == ListPlacement::AsListed) {
            const auto [it, first] = rowOfChannel.emplace(plan.channel, row.record.row);
            if (!first)
                reader.errors.push_back(
                    {row.labels()[kLocation],
                     pick("channel ", "信道 ") + std::to_string(plan.channel) +
                         pick(" is already given in ", " 已在") + rowText(it->second, lang) +
                         pick("", "给出")});
        }
        if (!beyond)
            for (const ColumnError& w : reader.warnings)
                result.warnings.push_back(rowMessage(row.record.row, w, lang));
        if (!reader.errors.empty()) {
            for (const ColumnError& e : reader.errors)
                result.errors.push_back(rowMessage(row.record.row, e, lang));
            result.skippedRows.push_back(row.record.row);
            continue;
        }
        if (beyond) {
            result.leftOut.push_back(rowText(row.record.row, lang) +
                                     pick(": no channel after 199 for it, left out",
                                          "：199 之后没有信道，未导入"));
            continue;
        }
        if (placement != ListPlacement::AsListed) ++next;
        result.channels.push_back(plan.channel);
        plans.push_back(std::move(plan));
    }
    if (!result.errors.empty() && !options.skipInvalid) {
        result.skippedRows.clear();
        return result;
    }
    // The base takes the bits of the values the rows stored; every other bit stays as it was.
    ImageBits stored;
    RowStore store(table, english, lang, stored, result.warnings);
    for (const RowPlan& plan : plans) store.apply(plan);
    result.usable = true;
    result.image = base.image;
    stored.copy(english.image, result.image);
    result.importedRows = int(plans.size());
    return result;
}

}  // namespace radiocps
