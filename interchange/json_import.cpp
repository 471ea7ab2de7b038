#include "interchange/json_import.h"

#include <set>

#include "interchange/import_run.h"

namespace radiocps {

namespace import {

std::string Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string ListOf(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& v : values) out += (out.empty() ? "" : ", ") + v;
    return out;
}

bool ImportRun::onlyKnownKeys(const std::string& path, const Json& object,
                              const std::vector<std::string>& allowed) {
    bool clean = true;
    for (const auto& item : object.items()) {
        bool known = false;
        for (const std::string& key : allowed) known = known || key == item.key();
        if (!known) {
            error(Child(path, item.key()), nullptr,
                  std::string(pick("unknown key; known keys: ", "未知的键；可用的键：")) +
                      ListOf(allowed));
            clean = false;
        }
    }
    return clean;
}

const std::string* ImportRun::text(const std::string& path, const Json& value) {
    if (value.is_string()) return &value.get_ref<const std::string&>();
    error(path, value, pick("expected a text in quotes", "应为带引号的文本"));
    return nullptr;
}

bool ImportRun::frequencyText(const std::string& path, const Json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_number_unsigned() || value.is_number_integer()) {
        out = value.dump();
        return true;
    }
    if (value.is_number_float()) {
        out = value.dump();  // the shortest text that reads back as the same number
        return true;
    }
    error(path, value,
          pick("expected a frequency in MHz, as a text or a number",
               "应为以 MHz 为单位的频率（文本或数字）"));
    return false;
}

bool ImportRun::isObject(const std::string& path, const Json& value) {
    if (value.is_object()) return true;
    error(path, value.is_structured() ? nullptr : &value,
          pick("expected an object { ... }", "应为对象 { ... }"));
    return false;
}

bool ImportRun::isArray(const std::string& path, const Json& value, std::size_t maxSize) {
    if (!value.is_array()) {
        error(path, value.is_structured() ? nullptr : &value,
              pick("expected a list [ ... ]", "应为列表 [ ... ]"));
        return false;
    }
    if (value.size() > maxSize) {
        error(path, nullptr,
              std::string(pick("too many entries; at most ", "条目过多；最多 ")) +
                  std::to_string(maxSize));
        return false;
    }
    return true;
}

int ImportRun::choice(const std::string& path, const Json& value,
                      const std::vector<std::string>& allowed) {
    const std::string* t = text(path, value);
    if (!t) return -1;
    for (std::size_t i = 0; i < allowed.size(); ++i)
        if (allowed[i] == *t) return int(i);
    error(path, value,
          std::string(pick("not in the list; allowed: ", "不在列表中；可选：")) + ListOf(allowed));
    return -1;
}

void ApplyChangedBytes(MemoryImage& target, const MemoryImage& before, const MemoryImage& after) {
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if (before.at(a) != after.at(a)) target.set(a, after.at(a));
}

}  // namespace import

namespace {

using import::Json;

// Parses the document; a key given twice in one object is an error (the parser would keep
// only the last one without a word).
std::optional<Json> parseDocument(std::string_view text, import::ImportRun& run) {
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index = 0;
        bool started = false;
    };
    std::vector<Frame> frames;
    auto pathOf = [&frames] {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames.size(); ++i)
            path = frames[i].object ? import::Child(path, frames[i].key)
                                    : import::Element(path, frames[i].index);
        return path;
    };
    auto elementStarts = [&frames] {
        if (frames.empty() || frames.back().object) return;
        if (frames.back().started) ++frames.back().index;
        frames.back().started = true;
    };
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                elementStarts();
                frames.push_back({event == Json::parse_event_t::object_start, {}, {}, 0, false});
                break;
            case Json::parse_event_t::key: {
                const std::string key = parsed.get<std::string>();
                if (!frames.back().keys.insert(key).second) {
                    frames.back().key = key;
                    frames.push_back({true, {}, {}, 0, false});
                    run.error(pathOf(), nullptr, run.pick("key given twice", "键重复出现"));
                    frames.pop_back();
                }
                frames.back().key = key;
                break;
            }
            case Json::parse_event_t::value:
                if (!parsed.is_structured()) elementStarts();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames.pop_back();
                break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        run.errors.clear();
        std::string why = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "line".
        if (const std::size_t at = why.find("at line"); at != std::string::npos)
            why = why.substr(at + 3);
        run.error("", nullptr, std::string(run.pick("not JSON: ", "不是 JSON：")) + why);
        return std::nullopt;
    }
}

}  // namespace

ImportResult ImportImageJson(std::string_view text, const MemoryImage& base,
                             const ImportOptions& options) {
    ImportResult result;
    result.image = base;
    import::ImportRun run{result.image, options.lang, options.extendedModel, result.errors};
    const std::optional<Json> parsed = parseDocument(text, run);
    if (!parsed) return result;
    const Json& document = *parsed;
    if (!run.isObject("", document)) return result;
    run.onlyKnownKeys("", document,
                      {"bands", "vfos", "channels", "identity", "optionalFeatures", "fmRadio", "am",
                       "dtmf", "twoTone", "fiveTone", "fsk"});
    auto find = [&document](const char* key) -> const Json* {
        const auto it = document.find(key);
        return it == document.end() ? nullptr : &*it;
    };
    // The band first: choosing one rewrites the default channels, which the channel list then
    // edits as the window would after the change.
    if (const Json* bands = find("bands")) import::ImportBands(run, *bands);
    import::ImportChannelTable(run, find("vfos"), find("channels"));
    if (const Json* features = find("optionalFeatures"))
        import::ImportOptionalFeatures(run, *features);
    for (const char* key : {"fmRadio", "am"})
        if (const Json* rows = find(key)) import::ImportBroadcastList(run, key, *rows);
    if (const Json* dtmf = find("dtmf")) import::ImportDtmf(run, *dtmf);
    if (const Json* twoTone = find("twoTone")) import::ImportTwoTone(run, *twoTone);
    if (const Json* fiveTone = find("fiveTone")) import::ImportFiveTone(run, *fiveTone);
    if (const Json* fsk = find("fsk")) import::ImportFsk(run, *fsk);
    // "identity" is the radio's own: shown, never written.
    return result;
}

std::string FormatImportErrors(const std::vector<ImportError>& errors) {
    std::string text;
    for (const ImportError& e : errors) {
        text += e.path.empty() ? std::string("(document)") : e.path;
        if (!e.value.empty()) text += ": " + e.value;
        text += ": " + e.reason + "\n";
    }
    return text;
}

}  // namespace radiocps
