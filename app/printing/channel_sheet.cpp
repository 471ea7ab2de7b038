#include "app/printing/channel_sheet.h"

#include "editors/channels/channel_record_model.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"

namespace radiocps::printing {

namespace {

using namespace channel_table;

std::string fileNameOnly(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

SheetTable channelTable(AppContext& copy, std::size_t& programmed) {
    ChannelRecordModel table(copy);
    table.LoadAll();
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

// A frame of the features window as rows of (label, value) pairs, `perRow` pairs a row.
SheetTable featureTable(settings::FeatureFrame frame, const settings::FeatureValues& values,
                        int lang, std::size_t perRow) {
    using namespace settings;
    SheetTable sheet;
    sheet.caption = FrameCaption(frame).in(lang);
    sheet.pairs = true;
    std::vector<std::string> row;
    for (const FeatureControl& c : FeatureControls()) {
        if (c.frame != frame) continue;
        const int value = values[std::size_t(c.id)];
        row.push_back(c.label.in(lang));
        row.push_back(c.kind == FeatureKind::CheckBox
                          ? Pick(lang, value ? "Yes" : "No", value ? "是" : "否")
                          : FeatureText(c, value, lang));
        if (row.size() == 2 * perRow) sheet.rows.push_back(std::move(row)), row.clear();
    }
    if (!row.empty()) {
        row.resize(2 * perRow);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

// The FM and AM lists side by side: label and frequency of each.
SheetTable broadcastTable(const MemoryImage& image, int lang) {
    using namespace settings;
    SheetTable sheet;
    sheet.caption = kFmRadio.caption.in(lang) + " / " + kAmReceiver.caption.in(lang);
    sheet.cellPadding = 1;  // so that the lists still fit under the features on Letter paper
    const BroadcastTexts fm = LoadBroadcastTexts(image, kFmRadio);
    const BroadcastTexts am = LoadBroadcastTexts(image, kAmReceiver);
    for (const BroadcastReceiver* r : {&kFmRadio, &kAmReceiver}) {
        sheet.header.push_back("");
        sheet.header.push_back(BroadcastFrameCaption(*r, lang) + "\n" +
                               BroadcastFrequencyHeader(lang));
    }
    for (int row = 0; row < kBroadcastRows; ++row)
        sheet.rows.push_back({BroadcastRowLabel(kFmRadio, row, lang), fm[std::size_t(row)],
                              BroadcastRowLabel(kAmReceiver, row, lang), am[std::size_t(row)]});
    return sheet;
}

}  // namespace

ChannelSheet BuildChannelSheet(const AppContext& context, const std::string& date) {
    AppContext copy = context;
    copy.prompter = nullptr;  // loading a row may clamp a frequency: the sheet says nothing
    ReadBandLimits(copy.image, copy.bands);
    const int lang = copy.lang();

    ChannelSheet sheet;
    sheet.lang = lang;
    sheet.title = copy.settings.SoftName;
    std::size_t programmed = 0;
    sheet.channels = channelTable(copy, programmed);

    const std::string fileName = copy.CurrentFileName == kUntitled
                                     ? std::string(kUntitled)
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
    sheet.settings.push_back(broadcastTable(copy.image, lang));
    sheet.pageText = copy.pick("Page %1 of %2", "第 %1 页，共 %2 页");
    return sheet;
}

std::string PageFooter(const ChannelSheet& sheet, int page, int pages) {
    std::string text = sheet.pageText;
    for (auto [mark, number] : {std::pair{"%1", page}, std::pair{"%2", pages}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace radiocps::printing
