#include "interchange/json_schema.h"

#include <functional>
#include <set>
#include <string_view>

#include "core/app_context.h"
#include "editors/channels/channel_fields.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "interchange/signalling_export.h"
#include "interchange/typed_text.h"

namespace radiocps {

namespace {

using Json = nlohmann::ordered_json;
using namespace signalling;

constexpr int kLanguages[] = {kEnglish, kChinese};

// A key rule as the windows apply it: the text with every refused character dropped and cut
// at the field's length.
using KeyFilter = std::function<std::string(std::string_view)>;

// A character of a regular expression's class, escaped where the class needs it.
std::string ClassCharacter(char c) {
    if (c == '\\' || c == ']' || c == '[' || c == '^' || c == '-') return std::string("\\") + c;
    return std::string(1, c);
}

// Whether the rule takes the character (perhaps as another, as a DTMF key takes 'a' as 'A').
bool Takes(const KeyFilter& filter, char c) { return filter(std::string(1, c)).size() == 1; }

// The printable characters a key rule takes, as a class: "[.0-9]".
std::string KeptCharacters(const KeyFilter& filter) {
    std::string kept;
    for (int c = 0x20; c < 0x7F; ++c)
        if (Takes(filter, char(c))) kept += char(c);
    std::string set = "[";
    for (std::size_t i = 0; i < kept.size();) {
        std::size_t run = i;
        while (run + 1 < kept.size() && kept[run + 1] == kept[run] + 1) ++run;
        if (run - i >= 2) {
            set += ClassCharacter(kept[i]) + "-" + ClassCharacter(kept[run]);
        } else {
            for (std::size_t k = i; k <= run; ++k) set += ClassCharacter(kept[k]);
        }
        i = run + 1;
    }
    return set + "]";
}

// How long a text the rule keeps at most.
std::size_t LongestKept(const KeyFilter& filter) {
    for (int c = 0x20; c < 0x7F; ++c)
        if (Takes(filter, char(c))) return filter(std::string(256, char(c))).size();
    return 0;
}

// A text that can be typed under the rule: any length up to its longest, or (with `exactly`)
// empty or that long.
Json TypedText(const KeyFilter& filter, const std::string& description, bool exactly = false) {
    const std::string length = std::to_string(LongestKept(filter));
    const std::string set = KeptCharacters(filter);
    const std::string pattern =
        exactly ? "^(" + set + "{" + length + "})?$" : "^" + set + "{0," + length + "}$";
    return {{"type", "string"}, {"pattern", pattern}, {"description", description}};
}

Json Enum(const std::vector<std::string>& texts, const std::string& description) {
    // In the order given, each text once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& t : texts)
        if (seen.insert(t).second) unique.push_back(t);
    return {{"enum", unique}, {"description", description}};
}

Json Integer(int low, int high, const std::string& description) {
    return {{"type", "integer"}, {"minimum", low}, {"maximum", high}, {"description", description}};
}

Json Object(Json properties, std::vector<std::string> required = {}) {
    Json object = {{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.empty()) object["required"] = required;
    object["additionalProperties"] = false;
    return object;
}

Json ListOf(const Json& items, std::size_t most, const std::string& description) {
    return {{"type", "array"}, {"items", items}, {"maxItems", most}, {"description", description}};
}

// Numbered rows ({"no": 1, ...}) of a list of `count`.
Json Rows(int count, Json cells, const std::string& description) {
    Json properties = {{"no", Integer(1, count, "the row number")}};
    for (auto& [key, cell] : cells.items()) properties[key] = cell;
    return ListOf(Object(std::move(properties), {"no"}), std::size_t(count), description);
}

// A rule that keeps the characters `keeps` accepts, up to `most` of them.
KeyFilter Keeping(bool (*keeps)(char), std::size_t most) {
    return [keeps, most](std::string_view text) {
        std::string kept;
        for (char c : text)
            if (keeps(c) && kept.size() < most) kept += c;
        return kept;
    };
}

// What the windows show may be more than a user can type: a frequency the radio holds is
// shown with five decimals however large (a VFO's TX is its RX plus an offset, even below
// zero), and an FSK code's bytes the keys cannot give are shown in hexadecimal. The import
// keeps such a value when it is given unchanged, so the schema takes it too.
const Json kShownFrequency = {{"type", "string"},
                              {"pattern", "^-?[0-9]+\\.[0-9]{5}$"},
                              {"description", "MHz as the table shows it"}};

Json Frequency(const std::string& description) {
    return {{"anyOf",
             {TypedText(Keeping(IsFrequencyChar, kFrequencyTextSize), "MHz as a text"),
              kShownFrequency,
              {{"type", "number"}, {"minimum", 0}, {"description", "MHz as a number"}}}},
            {"description", description}};
}

// The texts of a list in both languages, and the empty text a list shows for a value it lacks.
template <typename Texts>
std::vector<std::string> BothLanguages(Texts texts) {
    std::vector<std::string> all;
    for (int lang : kLanguages)
        for (const std::string& t : texts(lang)) all.push_back(t);
    all.push_back("");
    return all;
}

Json Bands() {
    const Json limits = {{"type", "array"},
                         {"items", {{"type", "integer"}}},
                         {"minItems", 2},
                         {"maxItems", 2},
                         {"description", "lower and upper limit in whole MHz"}};
    return Object(
        {{"band0", limits},
         {"band1", limits},
         {"bandType", Integer(kBandVhf, kBandBoth, "0: 136-174 MHz, 1: 400-470 MHz, 2: both")},
         {"bandSpan", {{"type", "integer"}, {"description", "width of band 0 in MHz"}}}});
}

// The channel table's columns; `numbered` adds the channel number, which a channel row needs.
Json ChannelRow(bool numbered) {
    using namespace channel_table;
    Json properties = Json::object();
    if (numbered)
        properties["channel"] = Integer(0, int(layout::kChannelCount) - 1, "the channel number");
    const std::vector<std::string> tones = BothLanguages([](int lang) {
        const ToneTable table = BuildToneTable(lang);
        std::vector<std::string> texts;
        for (int i = 0; i < table.size(); ++i) texts.push_back(table.entry(i));
        return texts;
    });
    AppContext english;
    english.settings.Lang = kEnglish;
    for (int column = kRxFreq; column < kColumns; ++column) {
        const std::string key = ChannelColumnKey(column);
        if (column == kRxFreq)
            properties[key] = Frequency("receive frequency; empty deletes the channel");
        else if (column == kTxFreq)
            properties[key] = Frequency("transmit frequency; empty: receive only");
        else if (column == kDecode || column == kEncode)
            properties[key] = Enum(tones, HeaderLabel(column).text(english));
        else if (column == kChName)
            properties[key] =
                TypedText(Keeping(IsChannelNameChar, layout::kNameSize), "the channel's name");
        else if (const FlagField* field = FlagFieldFor(column))
            properties[key] = Enum(BothLanguages([field](int lang) {
                                       AppContext context;
                                       context.settings.Lang = std::uint8_t(lang);
                                       std::vector<std::string> texts;
                                       for (const Choice& c : field->choices)
                                           texts.push_back(c.label.text(context));
                                       for (const Choice& c : field->shown)
                                           texts.push_back(c.label.text(context));
                                       texts.push_back(field->shownForOther.text(context));
                                       return texts;
                                   }),
                                   HeaderLabel(column).text(english));
    }
    return Object(std::move(properties),
                  numbered ? std::vector<std::string>{"channel"} : std::vector<std::string>{});
}

Json OptionalFeatures() {
    using namespace settings;
    Json properties = Json::object();
    for (const FeatureControl& c : FeatureControls()) {
        if (c.kind == FeatureKind::CheckBox) {
            properties[c.key] = {{"type", "boolean"}, {"description", c.label.in(kEnglish)}};
            continue;
        }
        properties[c.key] = Enum(BothLanguages([&c](int lang) {
                                     std::vector<std::string> texts;
                                     for (const LocalText& e : c.entries)
                                         texts.push_back(e.in(lang));
                                     return texts;
                                 }),
                                 c.label.in(kEnglish));
    }
    return Object(std::move(properties));
}

// A window's value lists, each the texts it offers.
void AddLists(Json& properties, const char* const* keys, int count,
              std::vector<std::string> (*entries)(int, int)) {
    for (int k = 0; k < count; ++k)
        properties[keys[k]] =
            Enum(BothLanguages([entries, k](int lang) { return entries(k, lang); }), keys[k]);
}

const std::string kNameText = "at most 6 characters from space to 'z'";

Json Dtmf() {
    Json properties = Json::object();
    AddLists(properties, kDtmfListKeys, kDtmfListCount, DtmfListEntries);
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const DtmfCodeField& f = DtmfCodeFields()[std::size_t(k)];
        properties[kDtmfCodeKeys[k]] = TypedText(
            [f](std::string_view t) { return FilterDtmfText(t, f.digitsOnly, f.maxLength()); },
            f.digitsOnly ? "digits 0-9" : "DTMF digits 0-9, A-D, * and #");
    }
    properties["callList"] = Rows(
        kDtmfCallCount,
        {{"code",
          TypedText([](std::string_view t) { return FilterDtmfText(t, false, kDtmfCallLength); },
                    "DTMF digits 0-9, A-D, * and #")},
         {"available", {{"type", "boolean"}, {"description", "false for entries 9-12"}}}},
        "the DTMF call list");
    return Object(std::move(properties));
}

Json TwoTone() {
    Json properties = Json::object();
    AddLists(properties, kTwoToneListKeys, kTwoToneListCount, TwoToneListEntries);
    for (int grid : {kTwoToneEncodeGrid, kTwoToneDecodeGrid}) {
        const auto& keys = grid == kTwoToneEncodeGrid ? kTwoToneEncodeKeys : kTwoToneDecodeKeys;
        Json cells = Json::object();
        for (int column = 1; column <= 3; ++column)
            cells[keys[column - 1]] = TypedText(
                [grid, column](std::string_view t) { return FilterTwoToneText(grid, column, t); },
                IsTwoToneNameCell(grid, column) ? kNameText : "a tone in Hz, 400.0-2550.0");
        properties[grid == kTwoToneEncodeGrid ? "encode" : "decode"] =
            Rows(kTwoToneRows, std::move(cells),
                 grid == kTwoToneEncodeGrid ? "the 2-Tone encode list" : "the 2-Tone decode list");
    }
    return Object(std::move(properties));
}

Json FiveTone() {
    Json properties = Json::object();
    AddLists(properties, kFiveToneListKeys, kFiveToneListCount, FiveToneListEntries);
    std::vector<std::string> standards = FiveToneStandards();
    standards.push_back("");
    properties["ids"] = Rows(
        kFiveToneRows,
        {{"id",
          TypedText([](std::string_view t) { return FilterFiveToneText(kFiveToneIdColumn, t); },
                    "empty, or 5 digits 0-9 or A-D", true)},
         {"standard", Enum(standards, "the ID's standard")},
         {"name",
          TypedText([](std::string_view t) { return FilterFiveToneText(kFiveToneNameColumn, t); },
                    kNameText)}},
        "the 5-Tone IDs");
    return Object(std::move(properties));
}

Json Fsk() {
    const Json shown = {
        {"type", "string"},
        {"pattern", "^[*0-9A-F]{0," + std::to_string(2 * kFskCodeBytes) + "}$"},
        {"description", "a code the radio holds, as the window shows it; kept only unchanged"}};
    const Json code = {
        {"anyOf", {TypedText(FilterFskCodeText, "empty or 3 characters 0-9 or *", true), shown}}};
    return Object(
        {{"idCode", code},
         {"localName", TypedText([](std::string_view t) { return FilterNameText(t); }, kNameText)},
         {"callList", Rows(kFskCallCount, {{"callId", code}}, "the FSK call list")}});
}

Json Section(const std::string& key) {
    if (key == kSchemaKey)
        return {{"type", "string"}, {"description", "where this schema is; not imported"}};
    if (key == "bands") return Bands();
    if (key == "vfos") return ListOf(ChannelRow(false), 2, "VFO A and VFO B");
    if (key == "channels")
        return ListOf(ChannelRow(true), layout::kChannelCount, "the memory channels in use");
    if (key == kUnlistedChannelsKey)
        return Enum({kUnlistedChannelsEmpty, kUnlistedChannelsKept},
                    "empty: \"channels\" is the whole list and every channel it does not give "
                    "is deleted; kept (as when absent): only the channels given change");
    if (key == "identity")
        return Object(
            {{"esn",
              {{"type", "string"}, {"description", "the radio's serial number; never imported"}}}});
    if (key == "optionalFeatures") return OptionalFeatures();
    if (key == settings::kFmRadio.key || key == settings::kAmReceiver.key)
        return ListOf(Frequency("a channel's frequency"), settings::kBroadcastRows,
                      "the broadcast receiver's channels, the first frequency first");
    if (key == "dtmf") return Dtmf();
    if (key == "twoTone") return TwoTone();
    if (key == "fiveTone") return FiveTone();
    if (key == "fsk") return Fsk();
    return nullptr;
}

}  // namespace

Json ConfigurationSchema() {
    Json properties = Json::object();
    for (const char* key : kConfigurationKeys) properties[key] = Section(key);
    Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"title", "radiocps configuration"},
                   {"description",
                    "The configuration of the radio as 'radiocps-cli export' prints it and "
                    "'radiocps-cli import' reads it. Every key is optional: an import changes "
                    "only what the document gives. List texts may be English or Chinese, as "
                    "the export's --lang printed them."}};
    const Json document = Object(std::move(properties));
    for (const auto& [key, value] : document.items()) schema[key] = value;
    return schema;
}

}  // namespace radiocps
