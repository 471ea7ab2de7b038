#include "interchange/channel_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "core/codecs.h"
#include "core/decimal.h"
#include "core/string_table.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv_tones.h"
#include "interchange/csv_text.h"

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

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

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
    int line = 0;
    int channel = 0;
    bool erase = false;
    std::int64_t rx = 0;
    bool txGiven = false;
    std::optional<std::int64_t> tx;  // none: no TX
    bool tonesGiven = false;
    ChannelTones tones;
    std::vector<std::pair<int, std::string>> choices;  // table column, English list text
    std::optional<std::string> name;
};

class RowReader {
public:
    RowReader(const std::array<int, kColCount>& index, const CsvRecord& record,
              const ChannelRecordModel& table, const AppContext& context, int lang)
        : index_(index), record_(record), table_(table), context_(context), lang_(lang) {}

    std::vector<ColumnError> errors;
    std::vector<ColumnError> warnings;
    const char* pick(const char* english, const char* chinese) const {
        return Pick(lang_, english, chinese);
    }

    bool has(Col c) const { return index_[c] >= 0; }
    std::string value(Col c) const {
        const int i = index_[c];
        return i >= 0 && std::size_t(i) < record_.fields.size() ? record_.fields[std::size_t(i)]
                                                                : std::string();
    }

    RowPlan read() {
        RowPlan plan;
        plan.line = record_.line;
        const std::string location = trimmed(value(kLocation));
        const bool digits = !location.empty() && location.size() <= 3 &&
                            std::all_of(location.begin(), location.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        plan.channel = digits ? std::stoi(location) : -1;
        if (plan.channel < 0 || plan.channel >= layout::kChannelCount) {
            fail(kLocation,
                 quoted(location) + pick(" is not a channel number 0-199", " 不是 0-199 的信道号"));
            return plan;
        }
        if (trimmed(value(kFrequency)).empty()) {
            plan.erase = true;  // as clearing the RX cell of the table
            return plan;
        }
        const auto rx = frequency(kFrequency, value(kFrequency), "");
        if (!rx) return plan;
        plan.rx = *rx;
        readDuplex(plan);
        readTones(plan);
        readChoices(plan);
        if (has(kName)) plan.name = name(value(kName));
        return plan;
    }

private:
    void fail(Col c, std::string message) { errors.push_back({kNames[c], std::move(message)}); }

    std::optional<std::int64_t> frequency(Col c, const std::string& text, const std::string& what) {
        const auto number = PlainNumber(text);
        if (!number) {
            fail(c, quoted(text) + pick(" is not a frequency in MHz", " 不是以 MHz 为单位的频率"));
            return std::nullopt;
        }
        return inBand(c, FrequencyUnits(*number), what);
    }

    std::optional<std::int64_t> inBand(Col c, std::int64_t units, const std::string& what) {
        if (IsInBand(context_.bands.Limits, units)) return units;
        fail(c, what + mhz6(units) +
                    pick(" MHz is outside the radio's bands (", " MHz 超出电台的频段（") +
                    bandsText(context_.bands.Limits, lang_) + pick(")", "）"));
        return std::nullopt;
    }

    void readDuplex(RowPlan& plan) {
        if (!has(kDuplex)) return;
        const std::string duplex = lower(trimmed(value(kDuplex)));
        plan.txGiven = true;
        if (duplex.empty()) {
            plan.tx = plan.rx;
        } else if (duplex == "off") {
            plan.tx.reset();
        } else if (duplex == "split") {
            plan.tx = frequency(kOffset, value(kOffset), "TX ");
        } else if (duplex == "+" || duplex == "-") {
            const auto number = PlainNumber(value(kOffset));
            if (!number) {
                fail(kOffset, quoted(value(kOffset)) +
                                  pick(" is not an offset in MHz", " 不是以 MHz 为单位的频差"));
                return;
            }
            const std::int64_t offset = FrequencyUnits(*number);
            plan.tx = inBand(kOffset, duplex == "+" ? plan.rx + offset : plan.rx - offset,
                             "TX (Frequency " + duplex + " Offset) ");
        } else {
            fail(kDuplex, quoted(value(kDuplex)) + pick(" is not one of (empty), +, -, split, off",
                                                        " 不是以下之一：（空）, +, -, split, off"));
        }
    }

    void readTones(RowPlan& plan) {
        if (!has(kTone)) return;
        CsvToneColumns columns;
        columns.tone = trimmed(value(kTone));
        columns.rToneFreq = value(kRToneFreq);
        columns.cToneFreq = value(kCToneFreq);
        columns.dtcsCode = value(kDtcsCode);
        columns.dtcsPolarity = has(kDtcsPolarity) ? trimmed(value(kDtcsPolarity)) : "NN";
        columns.rxDtcsCode = value(kRxDtcsCode);
        columns.crossMode = trimmed(value(kCrossMode));
        ParsedTones parsed = TonesFromColumns(columns, context_.tones, lang_);
        for (ColumnError& e : parsed.errors) errors.push_back(std::move(e));
        plan.tonesGiven = true;
        plan.tones = parsed.tones;
        if (plan.txGiven && !plan.tx && plan.tones.encode != "None") {
            warnings.push_back({kNames[kTone], pick("Duplex off: no TX, so the sent tone ",
                                                    "Duplex 为 off，不发射，所以发送亚音 ") +
                                                   plan.tones.encode +
                                                   pick(" is dropped", " 被舍弃")});
            plan.tones.encode = "None";
        }
    }

    // A list column: the CSV word and the table's text for it; an empty cell keeps the value.
    void choice(RowPlan& plan, Col c, int column,
                const std::vector<std::pair<std::string, std::string>>& words) {
        if (!has(c)) return;
        const std::string word = lower(trimmed(value(c)));
        std::vector<std::string> allowed;
        for (const auto& [csvWord, text] : words) {
            if (lower(csvWord) == word) {
                plan.choices.emplace_back(column, text);
                return;
            }
            allowed.push_back(csvWord.empty() ? pick("(empty)", "（空）") : csvWord);
        }
        if (word.empty()) return;
        fail(c, quoted(value(c)) + pick(" is not one of ", " 不是以下之一：") + joined(allowed));
    }

    std::vector<std::pair<std::string, std::string>> tableWords(int column) const {
        std::vector<std::pair<std::string, std::string>> words;
        for (const std::string& text : table_.choiceTexts(column)) words.emplace_back(text, text);
        return words;
    }

    void readChoices(RowPlan& plan) {
        choice(plan, kMode, kWideNarrow,
               {{"FM", context_.text(1217)}, {"NFM", context_.text(1218)}});
        choice(plan, kSkip, kScan, {{"", context_.text(1221)}, {"S", context_.text(1220)}});
        choice(plan, kPower, kTxPower, tableWords(kTxPower));
        for (const auto& [c, column] : kOwnColumns) {
            if (column == kScrambleGroup && !context_.ExtendedModel) {
                // Without a scrambler the table neither shows nor keeps a group.
                const std::string word = lower(trimmed(value(c)));
                if (has(c) && !word.empty() && word != "off")
                    fail(c, quoted(value(c)) + pick(": this radio has no scrambler, only Off",
                                                    "：本电台没有扰频，只能为 Off"));
                continue;
            }
            choice(plan, c, column, tableWords(column));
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
                    fail(kName, quoted(text) + pick(": the character ", "：字符 ") +
                                    quoted(text.substr(i, length)) +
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
                {kNames[kName],
                 quoted(text) + pick(" cut to ", " 截为 ") + quoted(kept) +
                     pick(" (the radio keeps six characters)", "（电台只存六个字符）")});
        return kept;
    }

    const std::array<int, kColCount>& index_;
    const CsvRecord& record_;
    const ChannelRecordModel& table_;
    const AppContext& context_;
    int lang_;
};

// Stores a row as the table stores typed values: nothing is stored where the channel
// already shows the value.
void applyRow(ChannelRecordModel& table, const AppContext& context, const RowPlan& plan) {
    const int row = plan.channel + kFirstChannelRow;
    if (plan.erase) {
        if (!table.isEmptyRow(row)) table.DeleteChannel(row);
        return;
    }
    const BandLimits& limits = context.bands.Limits;
    auto checked = [&](std::int64_t units) {
        return CheckFrequencyText(limits, FormatFrequency(units)).text;
    };
    if (table.isEmptyRow(row) || FrequencyUnits(table.cell(row, kRxFreq)) != plan.rx)
        table.StoreRx(row, checked(plan.rx));
    if (plan.txGiven) {
        const std::string& txCell = table.cell(row, kTxFreq);
        if (!plan.tx) {
            if (!txCell.empty()) table.RemoveTx(row);
        } else if (txCell.empty() || FrequencyUnits(txCell) != *plan.tx) {
            table.StoreTx(row, checked(*plan.tx));
        }
    }
    if (plan.tonesGiven) {
        table.StoreTone(row, kDecode, plan.tones.decode);
        if (!table.cell(row, kTxFreq).empty()) table.StoreTone(row, kEncode, plan.tones.encode);
    }
    for (const auto& [column, text] : plan.choices) table.StoreChoice(row, column, text);
    if (plan.name && *plan.name != table.cell(row, kChName)) table.StoreName(row, *plan.name);
}

std::string rowText(int line, int lang) {
    return Pick(lang, "row ", "第 ") + std::to_string(line) + Pick(lang, "", " 行");
}

std::string rowMessage(int line, const ColumnError& e, int lang) {
    return rowText(line, lang) + Pick(lang, ", ", "，") + e.column + Pick(lang, ": ", "：") +
           e.message;
}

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
            table.cell(row, kChName),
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

ChannelCsvImport ImportChannelCsv(const AppContext& base, std::string_view text, bool skipInvalid) {
    ChannelCsvImport result;
    const int lang = base.settings.Lang;  // of the messages; the list's words are English
    auto pick = [lang](const char* english, const char* chinese) {
        return std::string(Pick(lang, english, chinese));
    };
    AppContext english = englishCopy(base);
    ChannelRecordModel table(english);
    table.LoadAll();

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

    // Columns by name, in any order and any case.
    std::array<int, kColCount> index;
    index.fill(-1);
    std::vector<std::string> unknown;
    const std::vector<std::string>& header = csv.records[0].fields;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = lower(trimmed(header[i]));
        if (name.empty()) continue;  // spreadsheets may add empty columns
        const auto known = std::find_if(kNames.begin(), kNames.end(),
                                        [&](const std::string& n) { return lower(n) == name; });
        if (known == kNames.end()) {
            unknown.push_back(trimmed(header[i]));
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
    for (Col required : {kLocation, kFrequency}) {
        if (index[required] < 0) {
            result.errors.push_back(
                rowText(1, lang) + pick(" names no ", " 没有 ") + kNames[required] +
                pick(" column: the first row must name the columns (", " 列：第一行须为列名（") +
                joined(ChannelCsvColumns()) + pick(")", "）"));
            return result;
        }
    }
    if (!unknown.empty())
        result.warnings.push_back(pick("columns not known, ignored: ", "未知的列，已忽略：") +
                                  joined(unknown));

    std::vector<RowPlan> plans;
    std::map<int, int> lineOfChannel;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        if (std::all_of(record.fields.begin(), record.fields.end(),
                        [](const std::string& f) { return trimmed(f).empty(); }))
            continue;
        RowReader reader(index, record, table, english, lang);
        RowPlan plan = reader.read();
        if (reader.errors.empty()) {
            const auto [it, first] = lineOfChannel.emplace(plan.channel, record.line);
            if (!first)
                reader.errors.push_back(
                    {kNames[kLocation], pick("channel ", "信道 ") + std::to_string(plan.channel) +
                                            pick(" is already given in ", " 已在") +
                                            rowText(it->second, lang) + pick("", "给出")});
        }
        for (const ColumnError& w : reader.warnings)
            result.warnings.push_back(rowMessage(record.line, w, lang));
        if (!reader.errors.empty()) {
            for (const ColumnError& e : reader.errors)
                result.errors.push_back(rowMessage(record.line, e, lang));
            result.skippedRows.push_back(record.line);
            continue;
        }
        plans.push_back(std::move(plan));
    }
    if (!result.errors.empty() && !skipInvalid) {
        result.skippedRows.clear();
        return result;
    }
    for (const RowPlan& plan : plans) applyRow(table, english, plan);
    result.usable = true;
    result.image = english.image;
    result.importedRows = int(plans.size());
    return result;
}

}  // namespace radiocps
