// The band and the channel table of the JSON import: each cell goes through the channel
// table's own commit, in the order a user fills a row (frequencies, tones, lists, name).
#include <algorithm>
#include <map>
#include <optional>

#include "core/app_context.h"
#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/import_run.h"
#include "interchange/json_export.h"
#include "interchange/typed_text.h"

namespace radiocps::import {

namespace {

using namespace channel_table;

std::vector<std::string> columnKeys(bool withChannel) {
    std::vector<std::string> keys;
    if (withChannel) keys.push_back("channel");
    for (int column = kRxFreq; column < kColumns; ++column)
        keys.push_back(ChannelColumnKey(column));
    return keys;
}

std::string bandsText(const BandLimits& l) {
    std::string text = std::to_string(l.lower[0]) + "-" + std::to_string(l.upper[0]);
    if (!l.isEmpty(1)) text += ", " + std::to_string(l.lower[1]) + "-" + std::to_string(l.upper[1]);
    return text + " MHz";
}

std::string toneListText(const ToneTable& tones) {
    auto range = [&tones](int first, int last) {
        return tones.entry(first) + " ... " + tones.entry(last);
    };
    return tones.entry(0) + ", " + range(ToneTable::kFirstCtcss, ToneTable::kFirstDcsNormal - 1) +
           ", " + range(ToneTable::kFirstDcsNormal, ToneTable::kFirstDcsInverted - 1) + ", " +
           range(ToneTable::kFirstDcsInverted, ToneTable::kSize - 1);
}

class TableImport {
public:
    explicit TableImport(ImportRun& run) : run_(run), table_(context_) {
        context_.settings.Lang = std::uint8_t(run.lang);
        context_.tones = BuildToneTable(run.lang);
        context_.ExtendedModel = run.extendedModel;
        context_.image.bytes() = run.image.bytes();
        ReadBandLimits(context_.image, context_.bands);
        table_.LoadAll();
    }

    // Applies one row's keys, in column order, as a user fills a row.
    void applyRow(int row, const std::string& path, const Json& object) {
        for (int column = kRxFreq; column < kColumns; ++column) {
            const auto it = object.find(ChannelColumnKey(column));
            if (it != object.end()) applyCell(row, column, Child(path, it.key()), *it);
        }
    }

    // Deletes a channel in use, as clearing its RX frequency does.
    void empty(int row) {
        if (table_.isEmptyRow(row)) return;
        table_.CommitText(row, kRxFreq, table_.cell(row, kRxFreq), "");
        AddFieldBits(rowPath(row), stored_);
    }

    // The base takes the bits of the cells stored, as the table left them.
    void finish() { stored_.copy(context_.image, run_.image); }

private:
    static std::string rowPath(int row) {
        if (ChannelRecordModel::isVfoRow(row)) return Element("vfos", row == kVfo0Row ? 0 : 1);
        return Element("channels", std::size_t(ChannelRecordModel::channelOfRow(row)));
    }
    void stored(int row, int column) {
        AddFieldBits(rowPath(row) + "." + ChannelColumnKey(column), stored_);
    }

    bool notInUse(int row, const std::string& path, const Json& value) {
        if (!table_.isEmptyRow(row)) return false;
        run_.error(path, value,
                   run_.pick("the channel is not in use: give its rxFreq first",
                             "该信道未使用：请先给出 rxFreq"));
        return true;
    }

    void applyCell(int row, int column, const std::string& path, const Json& value) {
        const std::string& shown = table_.cell(row, column);
        const bool vfo = ChannelRecordModel::isVfoRow(row);
        if (column == kRxFreq || column == kTxFreq) {
            std::string text;
            if (!run_.frequencyText(path, value, text) || text == shown) return;
            if (text.empty()) {
                if (vfo) {
                    run_.error(path, value,
                               run_.pick("a VFO always has a frequency", "VFO 必须有频率"));
                    return;
                }
            } else if (text.starts_with('-')) {
                // A VFO's TX shows below zero when its minus offset exceeds its RX.
                run_.error(path, value,
                           std::string(run_.pick("outside the radio's bands: ", "超出电台频段：")) +
                               bandsText(context_.bands.Limits));
                return;
            } else if (!IsFrequencyTyping(text)) {
                run_.error(path, value,
                           run_.pick("a frequency in MHz: digits and one point, at most 9 characters",
                                     "以 MHz 为单位的频率：数字和一个小数点，最多 9 个字符"));
                return;
            } else if (CheckFrequencyText(context_.bands.Limits, text).outOfRange) {
                run_.error(path, value,
                           std::string(run_.pick("outside the radio's bands: ", "超出电台频段：")) +
                               bandsText(context_.bands.Limits));
                return;
            }
            if (column == kTxFreq && notInUse(row, path, value)) return;
            const bool wasEmpty = table_.isEmptyRow(row);
            const bool hadTx = !table_.cell(row, kTxFreq).empty();
            if (text.empty()) {
                table_.CommitText(row, column, shown, text);
            } else {
                // Kept as given, off the channel grid too (a radio may hold 145.00100): a
                // configuration restores what the radio held, where typing would round it.
                const std::string given = FormatFrequency(FrequencyUnits(text));
                if (column == kRxFreq) {
                    table_.StoreRx(row, given);
                } else {
                    table_.StoreTx(row, given);
                    table_.UpdateVfoOffset(row);
                }
                run_.noteStored(path, value, text, table_.cell(row, column));
            }
            if (column == kRxFreq && (wasEmpty || text.empty())) {
                // Created or deleted: the whole channel, as the table writes it.
                AddFieldBits(rowPath(row), stored_);
                return;
            }
            if (column == kTxFreq && text.empty()) {
                AddTxRemovalBits(ChannelRecordModel::channelOfRow(row), stored_);
                return;
            }
            stored(row, column);
            // Without a TX the table holds no encode tone; a TX given sets it too.
            if (column == kTxFreq && !hadTx) stored(row, kEncode);
            return;
        }
        const std::string* text = run_.text(path, value);
        if (!text || *text == shown) return;
        if (vfo && column == kScrambleGroup && table_.isHidden(column)) {
            // Shown and exported whatever the model: taken back as the column would.
            const std::optional<std::string> choice = listEntry(path, value, column, *text);
            if (!choice) return;
            table_.StoreVfoScrambleGroup(row, *choice);
            stored(row, column);
            return;
        }
        if (table_.editorFor(row, column) == ChannelRecordModel::Editor::None) {
            run_.error(path, value,
                       vfo ? run_.pick("a VFO has no such field", "VFO 没有此项")
                           : run_.pick("this radio model has no such field", "此电台型号没有此项"));
            return;
        }
        if (notInUse(row, path, value)) return;
        if (column == kDecode || column == kEncode) {
            if (column == kEncode && table_.cell(row, kTxFreq).empty()) {
                run_.error(
                    path, value,
                    run_.pick("no encode tone without a txFreq", "没有发射频率时不能设置编码"));
                return;
            }
            if (!context_.tones.contains(*text)) {
                run_.error(path, value,
                           std::string(run_.pick("not in the tone list: ", "不在亚音列表中：")) +
                               toneListText(context_.tones));
                return;
            }
            table_.StoreTone(row, column, *text);
        } else if (column == kChName) {
            if (!IsChannelNameTyping(*text)) {
                run_.error(path, value,
                           run_.pick("at most 6 characters from space to 'z'",
                                     "最多 6 个字符（空格到 'z'）"));
                return;
            }
            const std::string before = shown;  // the cell itself, which the commit changes
            table_.CommitText(row, column, before, *text);
            if (table_.cell(row, column) != *text)
                run_.warnings.push_back(
                    {path, ValueText(value),
                     std::string(run_.pick("stored as ", "存为 ")) +
                         QuotedText(table_.cell(row, column)) +
                         run_.pick(": a name is kept without blanks at either end",
                                   "：名称两端的空格不保存")});
            if (table_.cell(row, column) == before) return;
        } else {
            const std::optional<std::string> choice = listEntry(path, value, column, *text);
            if (!choice) return;
            table_.StoreChoice(row, column, *choice);
        }
        stored(row, column);
    }

    // The list entry a text names: an entry of the column's list, or a text a loaded cell
    // shows for one of the values (a PTT ID of 0 loads as "Off" / "无" while the list offers
    // "Off" / "关"), as the entry with that value.
    std::optional<std::string> listEntry(const std::string& path, const Json& value, int column,
                                         const std::string& text) {
        const FlagField* field = FlagFieldFor(column);
        std::vector<std::string> allowed = table_.choiceTexts(column);
        for (const Choice& shownChoice : field->shown) {
            const std::string shownText = shownChoice.label.text(context_);
            if (std::find(allowed.begin(), allowed.end(), shownText) != allowed.end()) continue;
            for (const Choice& c : field->choices)
                if (c.value == shownChoice.value && text == shownText)
                    return c.label.text(context_);
        }
        if (run_.choice(path, value, allowed) < 0) return std::nullopt;
        return text;
    }

    ImportRun& run_;
    AppContext context_;
    ChannelRecordModel table_;
    ImageBits stored_;
};

}  // namespace

namespace {

using ShownRow = std::vector<std::string>;  // the cells of a row, RX first

// The table over `image` as the window loads it. Loading empties the channels outside the
// bands (record and name erased) and a TX outside them, in `image` too.
std::vector<ShownRow> loadTable(MemoryImage& image, const ImportRun& run) {
    AppContext context;
    context.settings.Lang = std::uint8_t(run.lang);
    context.tones = BuildToneTable(run.lang);
    context.ExtendedModel = run.extendedModel;
    context.image.bytes() = image.bytes();
    ReadBandLimits(context.image, context.bands);
    ChannelRecordModel table(context);
    table.LoadAll();
    image.bytes() = context.image.bytes();
    std::vector<ShownRow> rows;
    for (int row = 0; row <= kLastRow; ++row) {
        ShownRow cells;
        for (int column = kRxFreq; column < kColumns; ++column)
            cells.push_back(table.cell(row, column));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The document's object for a row, if it lists the row.
const Json* documentRow(int row, const Json* vfos, const Json* channels) {
    if (ChannelRecordModel::isVfoRow(row)) {
        const std::size_t i = row == kVfo0Row ? 0 : 1;
        return vfos && vfos->is_array() && i < vfos->size() && (*vfos)[i].is_object()
                   ? &(*vfos)[i]
                   : nullptr;
    }
    const int channel = ChannelRecordModel::channelOfRow(row);
    if (channels && channels->is_array())
        for (const Json& object : *channels)
            if (object.is_object() && object.value("channel", Json()) == channel) return &object;
    return nullptr;
}

// One note per row the band change emptied or changed, with every field it changed that the
// document does not give itself; and one per VFO it leaves outside the new bands.
void noteBandChange(ImportRun& run, const std::vector<ShownRow>& was,
                    const std::vector<ShownRow>& now, const Json* vfos, const Json* channels,
                    const Json* unlisted) {
    BandState bands;
    ReadBandLimits(run.image, bands);
    const bool wholeList = unlisted && *unlisted == kUnlistedChannelsEmpty;
    auto outside = [&bands](const std::string& f) {
        return !f.empty() && !IsInBand(bands.Limits, FrequencyUnits(f));
    };
    for (int row = kVfo0Row; row <= kLastRow; ++row) {
        const Json* given = documentRow(row, vfos, channels);
        auto gives = [given](int column) {
            return given && given->contains(ChannelColumnKey(column));
        };
        // A whole list deletes a channel it leaves out, whatever the band change did.
        if (!given && wholeList && ChannelRecordModel::isChannelRow(row)) continue;
        const ShownRow& before = was[std::size_t(row)];
        const ShownRow& after = now[std::size_t(row)];
        const std::string name =
            ChannelRecordModel::isVfoRow(row)
                ? ChannelRecordModel::rowLabel(row)
                : run.pick("channel ", "信道 ") + ChannelRecordModel::rowLabel(row);
        if (ChannelRecordModel::isVfoRow(row)) {
            // The band's defaults give no VFO of one band a frequency: it keeps the other
            // band's, which the radio cannot use and a later import of this file refuses.
            std::string kept, keys;
            for (int column : {kRxFreq, kTxFreq}) {
                const std::string& f = after[std::size_t(column - kRxFreq)];
                if (gives(column) || !outside(f)) continue;
                kept += std::string(kept.empty() ? "" : ", ") +
                        (column == kRxFreq ? "RX " : "TX ") + f;
                keys += std::string(keys.empty() ? "" : run.pick(" and ", " 和 ")) +
                        ChannelColumnKey(column);
            }
            if (!kept.empty())
                run.warnings.push_back(
                    {"bands", "",
                     name + run.pick(" keeps ", " 保留 ") + kept +
                         run.pick(", outside the new bands: give it ", "，超出新频段：请给出 ") +
                         keys + run.pick(" (\"vfos\")", "（\"vfos\"）")});
        }
        if (before == after) continue;
        if (!before[0].empty() && after[0].empty()) {
            if (!gives(kRxFreq))
                run.warnings.push_back(
                    {"bands", "",
                     name + run.pick(" cleared by the band change: RX ",
                                     " 因频段改变而清除：RX ") +
                         before[0] + run.pick(" is outside the new bands", " 超出新频段")});
            continue;
        }
        // An RX the document gives makes the row its own: what it does not give stays as the
        // band change left it.
        if (gives(kRxFreq) && (after[0].empty() || gives(kTxFreq))) continue;
        std::vector<std::string> changes;
        const bool frequencies = before[0] != after[0] || before[1] != after[1];
        if (frequencies && !gives(kRxFreq)) {
            const std::string previous =
                before[0].empty() ? std::string(run.pick("empty", "空"))
                                  : "RX " + before[0] + (before[1].empty() ? "" : ", TX " + before[1]);
            changes.push_back("RX " + after[0] + (after[1].empty() ? "" : ", TX " + after[1]) +
                              run.pick(" (was ", "（原为 ") + previous + run.pick(")", "）"));
        } else if (before[1] != after[1] && !gives(kTxFreq)) {
            changes.push_back("TX " + (after[1].empty() ? std::string(run.pick("none", "无")) : after[1]) +
                              run.pick(" (was ", "（原为 ") +
                              (before[1].empty() ? std::string(run.pick("none", "无")) : before[1]) +
                              run.pick(")", "）"));
        }
        // The other fields of a row that was in use and still is.
        if (!before[0].empty() && !after[0].empty())
            for (int column = kTxFreq + 1; column < kColumns; ++column) {
                const std::size_t c = std::size_t(column - kRxFreq);
                if (before[c] == after[c] || gives(column)) continue;
                changes.push_back(std::string(ChannelColumnKey(column)) + " " + after[c] +
                                  run.pick(" (was ", "（原为 ") + before[c] + run.pick(")", "）"));
            }
        if (changes.empty()) continue;
        std::string note = name + run.pick(" set by the band change: ", " 因频段改变而设为：");
        for (std::size_t i = 0; i < changes.size(); ++i) note += (i ? ", " : "") + changes[i];
        run.warnings.push_back({"bands", "", note});
    }
}

}  // namespace

void ImportBands(ImportRun& run, const Json& bands, const Json* vfos, const Json* channels,
                 const Json* unlisted) {
    if (!run.isObject("bands", bands)) return;
    run.onlyKnownKeys("bands", bands, {"band0", "band1", "bandType", "bandSpan"});
    BandState current;
    ReadBandLimits(run.image, current);
    auto shownFor = [](const BandLimits& l, int type) {
        return Json{{"band0", {l.lower[0], l.upper[0]}},
                    {"band1", {l.lower[1], l.upper[1]}},
                    {"bandType", type},
                    {"bandSpan", l.upper[0] - l.lower[0]}};
    };
    auto matches = [&bands](const Json& shown) {
        for (const auto& item : bands.items())
            if (shown.contains(item.key()) && shown.at(item.key()) != item.value()) return false;
        return true;
    };
    if (matches(shownFor(current.Limits, current.BandType))) return;

    // Only the band selector's three choices can be made.
    const std::string choices = run.pick("0 (136-174 MHz), 1 (400-470 MHz), 2 (both)",
                                         "0（136-174 MHz）、1（400-470 MHz）、2（双段）");
    int type = -1;
    if (const auto it = bands.find("bandType"); it != bands.end()) {
        if (const std::optional<long long> whole = WholeNumber(*it);
            whole && *whole >= kBandVhf && *whole <= kBandBoth)
            type = int(*whole);
        else
            run.error("bands.bandType", *it, std::string(run.pick("one of ", "可选：")) + choices);
    } else {
        for (int t = kBandVhf; t <= kBandBoth && type < 0; ++t)
            if (matches(shownFor(LimitsForBandType(t), t))) type = t;
        if (type < 0)
            run.error("bands", nullptr,
                      std::string(run.pick("the bands are those of a band type: ",
                                           "频段须为以下类型之一：")) +
                          choices);
    }
    if (type < 0) return;
    const Json wanted = shownFor(LimitsForBandType(type), type);
    for (const auto& item : bands.items())
        if (wanted.contains(item.key()) && wanted.at(item.key()) != item.value())
            run.error(Child("bands", item.key()), item.value(),
                      std::string(run.pick("band type ", "频段类型 ")) + std::to_string(type) +
                          run.pick(" has ", " 对应 ") + wanted.at(item.key()).dump());
    // As the band selector does: new limits, the band's default channels, and the table's
    // reload, which erases the channels (and TX frequencies) outside the new bands.
    MemoryImage before = run.image;
    const std::vector<ShownRow> was = loadTable(before, run);
    WriteBandLimits(LimitsForBandType(type), run.image);
    ApplyBandDefaults(run.image, type);
    const std::vector<ShownRow> now = loadTable(run.image, run);
    noteBandChange(run, was, now, vfos, channels, unlisted);
}

void ImportChannelTable(ImportRun& run, const Json* vfos, const Json* channels,
                        const Json* unlisted) {
    bool completeList = false;
    if (unlisted) {
        const int choice = run.choice(kUnlistedChannelsKey, *unlisted,
                                      {kUnlistedChannelsKept, kUnlistedChannelsEmpty});
        completeList = choice == 1;
        // Alone it would empty every channel: a document trimmed of its list must not do that.
        if (completeList && !channels) {
            run.error(kUnlistedChannelsKey, *unlisted,
                      run.pick("needs the channel list it completes: give \"channels\" "
                               "(\"channels\": [] empties every channel)",
                               "需要它所补全的信道列表：请给出 \"channels\"（\"channels\": [] "
                               "清空所有信道）"));
            completeList = false;
        }
    }
    // Each row is applied as soon as it is checked, so errors come in document order.
    std::optional<TableImport> table;
    auto apply = [&](int row, const std::string& path, const Json& object) {
        if (!table) table.emplace(run);
        table->applyRow(row, path, object);
    };
    if (vfos && run.isArray("vfos", *vfos, 2)) {
        for (std::size_t i = 0; i < vfos->size(); ++i) {
            const std::string path = Element("vfos", i);
            if (!run.isObject(path, (*vfos)[i])) continue;
            run.onlyKnownKeys(path, (*vfos)[i], columnKeys(false));
            apply(i == 0 ? kVfo0Row : kVfo1Row, path, (*vfos)[i]);
        }
    }
    std::map<int, std::string> seen;  // the channels given, with their paths
    if (channels && run.isArray("channels", *channels, layout::kChannelCount)) {
        for (std::size_t i = 0; i < channels->size(); ++i) {
            const std::string path = Element("channels", i);
            const Json& object = (*channels)[i];
            if (!run.isObject(path, object)) continue;
            run.onlyKnownKeys(path, object, columnKeys(true));
            const auto number = object.find("channel");
            if (number == object.end()) {
                run.error(path, nullptr,
                          run.pick("\"channel\" is missing: the channel number 0-199",
                                   "缺少 \"channel\"：信道号 0-199"));
                continue;
            }
            const std::optional<long long> whole = WholeNumber(*number);
            if (!whole || *whole < 0 || *whole >= layout::kChannelCount) {
                run.error(Child(path, "channel"), *number,
                          run.pick("a channel number 0-199", "信道号应为 0-199"));
                continue;
            }
            const int channel = int(*whole);
            if (const auto [it, added] = seen.emplace(channel, path); !added) {
                run.error(Child(path, "channel"), *number,
                          std::string(
                              run.pick("channel given twice, first at ", "信道重复，首次出现在 ")) +
                              it->second);
                continue;
            }
            apply(kFirstChannelRow + channel, path, object);
        }
    }
    // A whole list: the channels it does not give are empty (a list with errors changes
    // nothing anyway).
    if (completeList && run.errors.empty()) {
        if (!table) table.emplace(run);
        for (int channel = 0; channel < layout::kChannelCount; ++channel)
            if (!seen.contains(channel)) table->empty(kFirstChannelRow + channel);
    }
    if (table) table->finish();
}

}  // namespace radiocps::import
