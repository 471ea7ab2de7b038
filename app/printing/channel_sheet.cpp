/*
 * Builds the texts of the printed sheet by running the table and settings models over a private
 * copy of the context and gathering their strings into plain tables. BuildChannelSheet fills the
 * channel table before the facts, because one of the facts is the count that channelTable makes
 * while it walks the rows. The settings tables follow, each from its own helper. PageFooter comes
 * last, on a finished sheet, once the number of pages is known.
 */
#include "app/printing/channel_sheet.h"

#include "editors/channels/channel_record_model.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"

namespace radiocps::printing {

namespace {

using namespace channel_table;

// Both separators count, so "C:\x\a.dat" gives "a.dat" on every platform; a name without one comes
// back whole.
std::string fileNameOnly(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Adds to `programmed` without resetting it, so the caller starts it at zero. Every row that is
// not empty is printed, but only those isChannelRow accepts are counted.
SheetTable channelTable(AppContext& copy, std::size_t& programmed) {
    ChannelRecordModel table(copy);
    table.LoadAll();
    // The visible columns are settled once, so the header and every row have the same texts in the
    // same order.
    std::vector<int> columns;
    for (int column = kLabel; column < kColumns; ++column)
        if (!table.isHidden(column)) columns.push_back(column);

    SheetTable sheet;
    sheet.caption = copy.pick("Channel Information", "信道信息");
    for (int column : columns) sheet.header.push_back(table.headerText(column));
    for (int row = kVfo0Row; row <= kLastRow; ++row) {
        if (table.isEmptyRow(row)) continue;
        if (ChannelRecordModel::isChannelRow(row)) ++programmed;
        std::vector<std::string> cells;
        for (int column : columns) cells.push_back(table.cell(row, column));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

// A frame of the features window: its lists as rows of (label, value) pairs, `perRow` pairs
// a row, and its check boxes as boxes, each shown once as the window shows it.
SheetTable featureTable(settings::FeatureFrame frame, const settings::FeatureValues& values,
                        int lang, std::size_t perRow) {
    using namespace settings;
    SheetTable sheet;
    sheet.caption = FrameCaption(frame).in(lang);
    sheet.pairs = true;
    std::vector<std::string> row;
    for (const FeatureControl& c : FeatureControls()) {
        if (c.frame != frame) continue;
        // Values are indexed by the control's id, not by its place in the list.
        const int value = values[std::size_t(c.id)];
        if (c.kind == FeatureKind::CheckBox) {
            sheet.boxes.push_back(std::string(value ? kCheckedBox : kUncheckedBox) + " " +
                                  c.label.in(lang));
            continue;
        }
        row.push_back(c.label.in(lang));
        row.push_back(FeatureText(c, value, lang));
        // With perRow 3 a row is full at six texts. The clear() gives the moved-from vector a
        // known, empty state before it is filled again.
        if (row.size() == 2 * perRow) sheet.rows.push_back(std::move(row)), row.clear();
    }
    // A short last row is padded with empty texts: four pairs at three a row leave two texts,
    // which grow to six.
    if (!row.empty()) {
        row.resize(2 * perRow);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

// A broadcast receiver's list: the rows that hold a frequency, or "none".
SheetTable broadcastTable(const MemoryImage& image, const settings::BroadcastReceiver& receiver,
                          int lang) {
    using namespace settings;
    SheetTable sheet;
    sheet.caption = BroadcastFrameCaption(receiver, lang);
    sheet.header = {"", BroadcastFrequencyHeader(lang)};
    const BroadcastTexts texts = LoadBroadcastTexts(image, receiver);
    // The label comes from the row's own index, so skipping blank rows does not renumber the ones
    // after them.
    for (int row = 0; row < kBroadcastRows; ++row)
        if (!texts[std::size_t(row)].empty())
            sheet.rows.push_back({BroadcastRowLabel(receiver, row, lang), texts[std::size_t(row)]});
    sheet.whenEmpty = Pick(lang, "none", "无");
    return sheet;
}

}  // namespace

ChannelSheet BuildChannelSheet(const AppContext& context, const std::string& date) {
    AppContext copy = context;
    copy.prompter = nullptr;  // loading a row may clamp a frequency: the sheet says nothing
    // The title and the band fact read BandType from the copy, so the limits are taken from the
    // image first.
    ReadBandLimits(copy.image, copy.bands);
    const int lang = copy.lang();

    ChannelSheet sheet;
    sheet.lang = lang;
    sheet.title = ModelAndBands(copy.settings.SoftName, BandSelectorText(copy.bands.BandType));
    std::size_t programmed = 0;
    sheet.channels = channelTable(copy, programmed);

    // The untitled marker is not a path, so the context's display name stands in for it.
    const std::string fileName = copy.CurrentFileName == kUntitled
                                     ? copy.shownFileName()
                                     : fileNameOnly(copy.CurrentFileName);
    sheet.facts = {
        {copy.pick("Band", "频段"), std::string(BandSelectorText(copy.bands.BandType)) + " MHz"},
        {copy.text(1106), fileName},
        {copy.pick("Date", "日期"), date},
        {copy.pick("Programmed channels", "已编程信道"), std::to_string(programmed)},
    };

    sheet.settingsTitle = settings::kOptionalFeaturesCaption.in(lang);
    const settings::FeatureValues values = settings::LoadFeatures(copy.image, copy.ExtendedModel);
    sheet.settings.push_back(featureTable(settings::FeatureFrame::General, values, lang, 3));
    sheet.settings.push_back(featureTable(settings::FeatureFrame::Vox, values, lang, 3));
    sheet.settings.push_back(featureTable(settings::FeatureFrame::Menu, values, lang, 5));
    sheet.settings.push_back(broadcastTable(copy.image, settings::kFmRadio, lang));
    sheet.settings.push_back(broadcastTable(copy.image, settings::kAmReceiver, lang));
    sheet.pageText = copy.pick("Page %1 of %2", "第 %1 页，共 %2 页");
    return sheet;
}

std::string PageFooter(const ChannelSheet& sheet, int page, int pages) {
    std::string text = sheet.pageText;
    // Each mark is replaced once and a missing one is skipped: "Page %1 of %2" with 2 and 5 gives
    // "Page 2 of 5". The inserted digits hold no percent sign, so they cannot be taken for the
    // second mark.
    for (auto [mark, number] : {std::pair{"%1", page}, std::pair{"%2", pages}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace radiocps::printing
