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

// A frequency a user gives: digits with at most one point, at least one digit, as a text of at
// most 9 characters (zeros after the fifth decimal aside, as the channel list's export prints
// six decimals) or as a number (which the import reads as its shortest text).
Json TypedFrequency(bool mayBeEmpty) {
    const std::string number = "[0-9]+\\.?[0-9]*|\\.[0-9]+";
    const std::string most = std::to_string(kFrequencyTextSize);
    // At most 9 characters; or more, beyond the 9th only zeros after the fifth decimal.
    const std::string size =
        "(?=.{0," + most + "}$|[0-9]{0,3}\\.[0-9]*$)(?=[0-9.]{0," + most + "}0*$)";
    return {{"type", "string"},
            {"pattern",
             mayBeEmpty ? "^" + size + "(" + number + ")?$" : "^" + size + "(" + number + ")$"},
            {"description", mayBeEmpty ? "MHz as a text: digits and one point; empty: none"
                                       : "MHz as a text: digits and one point"}};
}

const Json kNumberFrequency = {{"type", "number"},
                               {"minimum", 0},
                               {"maximum", 999.99999},
                               {"description", "MHz as a number"}};

// A VFO's TX is shown as its RX plus its offset, which a radio may hold below zero or beyond
// nine characters; the import keeps such a value only unchanged.
const Json kShownVfoTx = {{"type", "string"},
                          {"pattern", "^-?[0-9]+\\.[0-9]{5}$"},
                          {"description", "MHz as the table shows a VFO's TX; kept only unchanged"}};

Json Frequency(const std::string& description, bool mayBeEmpty, bool vfoTx = false) {
    Json forms = {TypedFrequency(mayBeEmpty), kNumberFrequency};
    if (vfoTx) forms.push_back(kShownVfoTx);
    return {{"anyOf", forms}, {"description", description}};
}

// The texts of a list field in one language, as the import takes them.
Json Enum(const std::vector<std::string>& texts, const std::string& description) {
    // In the order given, each text once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& t : texts)
        if (seen.insert(t).second) unique.push_back(t);
    return {{"enum", unique}, {"description", description}};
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

AppContext ContextIn(int lang) {
    AppContext context;
    context.settings.Lang = std::uint8_t(lang);
    return context;
}

// The texts a value-list column offers and a loaded cell may show, in one language.
std::vector<std::string> FlagTexts(const channel_table::FlagField& field, int lang) {
    const AppContext context = ContextIn(lang);
    std::vector<std::string> texts;
    for (const channel_table::Choice& c : field.choices) texts.push_back(c.label.text(context));
    for (const channel_table::Choice& c : field.shown) texts.push_back(c.label.text(context));
    texts.push_back(field.shownForOther.text(context));
    return texts;
}

// A row of the channel table: a memory channel (with its number) or a VFO, in one language.
// A VFO always has both frequencies and no scan flag or name; a memory channel's TX and encode
// tone may be empty. Without the scrambler a channel shows its scramble group as off only, a
// VFO whatever it holds.
Json ChannelRow(bool vfo, int lang) {
    using namespace channel_table;
    Json properties = Json::object();
    if (!vfo) properties["channel"] = Integer(0, int(layout::kChannelCount) - 1, "the channel number");
    const ToneTable table = BuildToneTable(lang);
    std::vector<std::string> tones;
    for (int i = 0; i < table.size(); ++i) tones.push_back(table.entry(i));
    const AppContext english = ContextIn(kEnglish);
    const AppContext context = ContextIn(lang);
    for (int column = kRxFreq; column < kColumns; ++column) {
        const std::string key = ChannelColumnKey(column);
        const std::string header = HeaderLabel(column).text(english);
        if (column == kRxFreq) {
            properties[key] = Frequency(
                vfo ? "receive frequency" : "receive frequency; empty deletes the channel", !vfo);
        } else if (column == kTxFreq) {
            properties[key] = Frequency(
                vfo ? "transmit frequency" : "transmit frequency; empty: receive only", !vfo, vfo);
        } else if (column == kDecode) {
            properties[key] = Enum(tones, header);
        } else if (column == kEncode) {
            std::vector<std::string> texts = tones;
            if (!vfo) texts.push_back("");  // a channel without TX sends no tone
            properties[key] = Enum(texts, vfo ? header : header + "; empty only without txFreq");
        } else if (vfo && (column == kScan || column == kChName)) {
            properties[key] = Enum({""}, "a VFO has none");
        } else if (column == kChName) {
            properties[key] =
                TypedText(Keeping(IsChannelNameChar, layout::kNameSize), "the channel's name");
        } else if (!vfo && column == kScrambleGroup) {
            properties[key] = Enum({FlagFieldFor(column)->choices[0].label.text(context)},
                                   header + ": off, as the table keeps it without the scrambler");
        } else if (const FlagField* field = FlagFieldFor(column)) {
            properties[key] = Enum(FlagTexts(*field, lang), header);
        }
    }
    return Object(std::move(properties),
                  vfo ? std::vector<std::string>{} : std::vector<std::string>{"channel"});
}

Json OptionalFeatures(int lang) {
    using namespace settings;
    Json properties = Json::object();
    for (const FeatureControl& c : FeatureControls()) {
        if (c.kind == FeatureKind::CheckBox) {
            properties[c.key] = {{"type", "boolean"}, {"description", c.label.in(kEnglish)}};
            // This radio model has no such setting: it shows, and keeps, false.
            if (c.field.extendedOnly) properties[c.key]["const"] = false;
            continue;
        }
        std::vector<std::string> texts;
        for (const LocalText& e : c.entries) texts.push_back(e.in(lang));
        properties[c.key] = Enum(texts, c.label.in(kEnglish));
    }
    return Object(std::move(properties));
}

// A window's value lists, each the texts it offers.
void AddLists(Json& properties, const char* const* keys, int count,
              std::vector<std::string> (*entries)(int, int), int lang) {
    for (int k = 0; k < count; ++k) properties[keys[k]] = Enum(entries(k, lang), keys[k]);
}

const std::string kNameText = "at most 6 characters from space to 'z'";

Json Dtmf(int lang) {
    Json properties = Json::object();
    AddLists(properties, kDtmfListKeys, kDtmfListCount, DtmfListEntries, lang);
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

Json TwoTone(int lang) {
    Json properties = Json::object();
    AddLists(properties, kTwoToneListKeys, kTwoToneListCount, TwoToneListEntries, lang);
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

Json FiveTone(int lang) {
    Json properties = Json::object();
    AddLists(properties, kFiveToneListKeys, kFiveToneListCount, FiveToneListEntries, lang);
    std::vector<std::string> standards = FiveToneStandards();
    standards.push_back("");  // the row has no id
    properties["ids"] = Rows(
        kFiveToneRows,
        {{"id",
          TypedText([](std::string_view t) { return FilterFiveToneText(kFiveToneIdColumn, t); },
                    "empty, or 5 digits 0-9 or A-D", true)},
         {"standard", Enum(standards, "the ID's standard; empty only without an id")},
         {"name",
          TypedText([](std::string_view t) { return FilterFiveToneText(kFiveToneNameColumn, t); },
                    kNameText)}},
        "the 5-Tone IDs");
    return Object(std::move(properties));
}

Json Fsk() {
    // Typed: empty or 3 of 0-9 and "*"; as a radio holds one: 3 or 4 of 0-9, A-D, F and "*".
    const Json kept = {{"type", "string"},
                       {"pattern", "^([*0-9A-DF]{3,4})?$"},
                       {"description", "empty, 3 characters 0-9 or *, or a code the radio holds "
                                       "as the window shows it (3 or 4 of 0-9, A-D, F and *)"}};
    // Whatever else the window shows for the bytes a radio holds: kept only unchanged.
    const Json shown = {
        {"type", "string"},
        {"pattern", "^[*0-9A-F]{0," + std::to_string(2 * kFskCodeBytes) + "}$"},
        {"description", "a code the radio holds, as the window shows it; kept only unchanged"}};
    const Json code = {{"anyOf", {kept, shown}}};
    return Object(
        {{"idCode", code},
         {"localName", TypedText([](std::string_view t) { return FilterNameText(t); }, kNameText)},
         {"callList", Rows(kFskCallCount, {{"callId", code}}, "the FSK call list")}});
}

Json Section(const std::string& key, int lang) {
    if (key == kSchemaKey)
        return {{"type", "string"}, {"description", "where this schema is; not imported"}};
    if (key == "bands") return Bands();
    if (key == "vfos") return ListOf(ChannelRow(true, lang), 2, "VFO A and VFO B");
    if (key == "channels")
        return ListOf(ChannelRow(false, lang), layout::kChannelCount,
                      "the memory channels in use");
    if (key == kUnlistedChannelsKey)
        return Enum({kUnlistedChannelsEmpty, kUnlistedChannelsKept},
                    "empty: \"channels\" is the whole list and every channel it does not give "
                    "is deleted; kept (as when absent): only the channels given change");
    if (key == "identity")
        return Object(
            {{"esn",
              {{"type", "string"}, {"description", "the radio's serial number; never imported"}}}});
    if (key == "optionalFeatures") return OptionalFeatures(lang);
    if (key == settings::kFmRadio.key || key == settings::kAmReceiver.key)
        return ListOf(Frequency("a channel's frequency; empty: none", true),
                      settings::kBroadcastRows,
                      "the broadcast receiver's channels, the first frequency first");
    if (key == "dtmf") return Dtmf(lang);
    if (key == "twoTone") return TwoTone(lang);
    if (key == "fiveTone") return FiveTone(lang);
    if (key == "fsk") return Fsk();
    return nullptr;
}

// What import checks beyond the schema: rules across fields, and the radio's bands.
constexpr const char* kNotInTheSchema =
    " What the schema cannot say, and import checks: a frequency inside the radio's bands "
    "(a broadcast channel inside its receiver's range) and, given as a number, one that prints "
    "in at most 9 characters; a memory channel not in use takes its rxFreq first; an encode "
    "tone needs a txFreq, and is empty only without one; a 2-Tone tone from 400.0 to 2550.0 "
    "Hz, and a B tone after its A tone unless the row gives both; a 5-Tone standard only with "
    "an id, and empty only without one; DTMF call entries 9-12 are never available; bands only "
    "those of a band type; each channel and each row number at most once. Values a radio may "
    "hold that no window would keep (a VFO's TX below zero, an FSK code of 1-2 or 5-8 "
    "characters or with an E, band limits of no band type) are taken only unchanged.";

}  // namespace

Json ConfigurationSchema() {
    // One document in one language: list texts as the export's --lang printed them, all
    // English or all Chinese, as import reads them with the same --lang.
    Json definitions = Json::object();
    for (int lang : kLanguages) {
        Json properties = Json::object();
        for (const char* key : kConfigurationKeys) properties[key] = Section(key, lang);
        definitions[lang == kEnglish ? "english" : "chinese"] = Object(std::move(properties));
    }
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "radiocps configuration"},
            {"description",
             std::string("The configuration of the radio as 'radiocps-cli export' prints it and "
                         "'radiocps-cli import' reads it. Every key is optional: an import "
                         "changes only what the document gives, but for \"unlistedChannels\": "
                         "\"empty\", which deletes every channel the \"channels\" list does "
                         "not give and is taken only with that list. List texts are all English or "
                         "all Chinese, as the export's --lang printed them and import's --lang "
                         "reads them.") +
                 kNotInTheSchema},
            {"$defs", std::move(definitions)},
            {"anyOf", Json::array({{{"$ref", "#/$defs/english"}}, {{"$ref", "#/$defs/chinese"}}})},
            // "empty" alone would delete every channel: it needs the list it completes.
            {"if", {{"properties", {{kUnlistedChannelsKey, {{"const", kUnlistedChannelsEmpty}}}}},
                    {"required", Json::array({kUnlistedChannelsKey})}}},
            {"then", {{"required", Json::array({"channels"})}}}};
}

}  // namespace radiocps
