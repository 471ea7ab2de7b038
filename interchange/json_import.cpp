#include "interchange/json_import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

#include "core/printable_text.h"
#include "interchange/decimal_compare.h"
#include "interchange/import_limits.h"
#include "interchange/import_run.h"
#include "interchange/typed_text.h"

namespace radiocps {

namespace import {

std::string Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::optional<long long> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= std::uint64_t(std::numeric_limits<long long>::max())) return (long long)(n);
        return std::nullopt;
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return (long long)(d);
    }
    return std::nullopt;
}

std::string ValueText(const Json& value) {
    if (value.is_string()) return QuotedText(value.get_ref<const std::string&>());
    return value.dump();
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
        if (std::find(allowed.begin(), allowed.end(), item.key()) != allowed.end()) continue;
        clean = false;
        // The first few say what is wrong; the rest are only counted.
        if (++unknownKeys > kListedUnknownKeys) continue;
        error(Child(path, item.key()), nullptr,
              std::string(pick("unknown key; known keys: ", "未知的键；可用的键：")) +
                  ListOf(allowed));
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
        out = TypedFrequencyText(value.get<std::string>());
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

void ImportRun::noteStored(const std::string& path, const Json& value, const std::string& given,
                           const std::string& stored) {
    if (SameDecimalValue(given, stored)) return;
    warnings.push_back(
        {path, ValueText(value),
         std::string(pick("stored as ", "存为 ")) + stored +
             pick(", the nearest frequency the radio keeps", "，电台可存的最接近频率")});
}

}  // namespace import

namespace {

using import::Json;

// A configuration is nested four levels deep. Deeper documents are refused before they are
// parsed: printing or destroying a parsed value recurses once per level.
constexpr int kDeepestNesting = 8;

bool nestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Where a path stands in the document: the place of each of its steps among its siblings
// ("channels[3].wn": the place of "channels" in the document, 3, the place of "wn" in the row),
// as far as the document has them. Errors are listed in this order.
std::vector<std::size_t> placeOf(const Json& document, const std::string& path) {
    std::vector<std::size_t> place;
    const Json* node = &document;
    std::size_t i = 0;
    while (i < path.size() && node) {
        if (path[i] == '[') {
            const std::size_t close = path.find(']', i);
            if (close == std::string::npos || !node->is_array()) break;
            const std::size_t index = std::size_t(std::atoll(path.c_str() + i + 1));
            place.push_back(index);
            node = index < node->size() ? &(*node)[index] : nullptr;
            i = close + 1;
            continue;
        }
        if (path[i] == '.') ++i;
        const std::size_t end = std::min(path.find_first_of(".[", i), path.size());
        const std::string key = path.substr(i, end - i);
        i = end;
        if (!node->is_object()) break;
        const auto it = node->find(key);
        if (it == node->end()) break;
        place.push_back(std::size_t(std::distance(node->begin(), it)));
        node = &*it;
    }
    return place;
}

void sortByDocumentOrder(std::vector<ImportError>& errors, const Json& document) {
    if (errors.size() < 2) return;
    std::vector<std::pair<std::vector<std::size_t>, ImportError>> placed;
    for (ImportError& e : errors) placed.emplace_back(placeOf(document, e.path), std::move(e));
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < errors.size(); ++k) errors[k] = std::move(placed[k].second);
}

// Builds the document as the parser reads it, each key appended to its object: the library's
// own builder looks each new key up from the object's first, which made a document of many
// keys take time growing with their square. A key given twice in one object is an error (the
// document would otherwise keep one of them without a word).
class DocumentBuilder {
public:
    explicit DocumentBuilder(import::ImportRun& run) : run_(run) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return put(value); }
    bool string(Json::string_t& value) { return put(std::move(value)); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& key) {
        Frame& object = frames_.back();
        object.key = key;
        object.again = !object.keys.insert(key).second;
        if (object.again)
            run_.error(import::Child(containerPath(), key), nullptr,
                       run_.pick("key given twice", "键重复出现"));
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

    // Where the parser stopped: the value being read.
    std::string stoppedAt() const {
        if (frames_.empty()) return {};
        const Frame& inner = frames_.back();
        return inner.object
                   ? import::Child(containerPath(), inner.key)
                   : import::Element(containerPath(), inner.index + (inner.started ? 1 : 0));
    }
    Json document;

private:
    struct Frame {
        bool object;
        Json* node;
        std::set<std::string> keys;
        std::string key;
        std::size_t index = 0;
        bool started = false;
        bool again = false;  // the key was given before: its last value is kept
    };

    // The path of the innermost object or list being read.
    std::string containerPath() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i)
            path = frames_[i].object ? import::Child(path, frames_[i].key)
                                     : import::Element(path, frames_[i].index);
        return path;
    }
    void elementStarts() {
        if (frames_.empty() || frames_.back().object) return;
        if (frames_.back().started) ++frames_.back().index;
        frames_.back().started = true;
    }
    // Adds the value to the innermost container (the document itself when there is none); an
    // open container is always the last of its parent, which gets nothing else meanwhile.
    Json* add(Json value) {
        if (frames_.empty()) {
            document = std::move(value);
            return &document;
        }
        Frame& inner = frames_.back();
        if (!inner.object) {
            auto& list = *inner.node->get_ptr<Json::array_t*>();
            list.push_back(std::move(value));
            return &list.back();
        }
        auto& entries =
            static_cast<Json::object_t::Container&>(*inner.node->get_ptr<Json::object_t*>());
        if (inner.again) {
            const auto given = std::find_if(entries.begin(), entries.end(),
                                            [&](const auto& e) { return e.first == inner.key; });
            given->second = std::move(value);
            return &given->second;
        }
        entries.emplace_back(inner.key, std::move(value));
        return &entries.back().second;
    }
    bool put(Json value) {
        elementStarts();
        add(std::move(value));
        return true;
    }
    bool open(bool object) {
        elementStarts();
        Json* node = add(object ? Json::object() : Json::array());
        frames_.push_back({object, node, {}, {}, 0, false, false});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    import::ImportRun& run_;
    std::vector<Frame> frames_;
};

std::optional<Json> parseDocument(std::string_view text, import::ImportRun& run) {
    DocumentBuilder builder(run);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
        return std::move(builder.document);
    } catch (const Json::out_of_range&) {
        // A number beyond what the parser holds (1e309): named by where it stands.
        run.errors.clear();
        run.error(builder.stoppedAt(), nullptr, run.pick("a number too large", "数字过大"));
    } catch (const Json::exception& e) {
        run.errors.clear();
        std::string why = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "line".
        if (const std::size_t at = why.find("at line"); at != std::string::npos)
            why = why.substr(at + 3);
        run.error("", nullptr, std::string(run.pick("not JSON: ", "不是 JSON：")) + why);
    }
    return std::nullopt;
}

}  // namespace

ImportResult ImportImageJson(std::string_view text, const MemoryImage& base,
                             const ImportOptions& options) {
    ImportResult result;
    result.image = base;
    const int messageLang = options.messageLang < 0 ? options.lang : options.messageLang;
    import::ImportRun run{result.image,  options.lang,    options.extendedModel,
                          result.errors, result.warnings, messageLang};
    if (text.size() > kLargestImportText) {
        run.error("", nullptr, TooLargeImportText(run.messageLang));
        return result;
    }
    if (nestedTooDeep(text)) {
        run.error("", nullptr,
                  std::string(run.pick("nested deeper than ", "嵌套超过 ")) +
                      std::to_string(kDeepestNesting) +
                      run.pick(" levels: a configuration has four", " 层：配置只有四层"));
        return result;
    }
    // The parser takes a NUL byte for the end of the text and would ignore whatever follows;
    // raw, it is no JSON anywhere (in a string it is written \u0000).
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t line = std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column =
            nul - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        run.error("", nullptr,
                  std::string(run.pick("not JSON: a NUL byte (0x00) at line ", "不是 JSON：第 ")) +
                      std::to_string(line) + run.pick(", column ", " 行第 ") +
                      std::to_string(column) + run.pick("", " 列有 NUL 字节（0x00）"));
        return result;
    }
    const std::optional<Json> parsed = parseDocument(text, run);
    if (!parsed) return result;
    const Json& document = *parsed;
    if (!run.isObject("", document)) return result;
    run.onlyKnownKeys("", document, {std::begin(kConfigurationKeys), std::end(kConfigurationKeys)});
    auto find = [&document](const char* key) -> const Json* {
        const auto it = document.find(key);
        return it == document.end() ? nullptr : &*it;
    };
    if (const Json* schema = find(kSchemaKey)) run.text(kSchemaKey, *schema);
    // The band first: choosing one rewrites the default channels, which the channel list then
    // edits as the window would after the change.
    if (const Json* bands = find("bands"))
        import::ImportBands(run, *bands, find("vfos"), find("channels"), find(kUnlistedChannelsKey));
    import::ImportChannelTable(run, find("vfos"), find("channels"), find(kUnlistedChannelsKey));
    // "identity" is the radio's own: checked like any part, never written.
    if (const Json* identity = find("identity"); identity && run.isObject("identity", *identity)) {
        run.onlyKnownKeys("identity", *identity, {"esn"});
        if (const auto esn = identity->find("esn"); esn != identity->end())
            run.text("identity.esn", *esn);
    }
    if (const Json* features = find("optionalFeatures"))
        import::ImportOptionalFeatures(run, *features);
    for (const char* key : {"fmRadio", "am"})
        if (const Json* rows = find(key)) import::ImportBroadcastList(run, key, *rows);
    if (const Json* dtmf = find("dtmf")) import::ImportDtmf(run, *dtmf);
    if (const Json* twoTone = find("twoTone")) import::ImportTwoTone(run, *twoTone);
    if (const Json* fiveTone = find("fiveTone")) import::ImportFiveTone(run, *fiveTone);
    if (const Json* fsk = find("fsk")) import::ImportFsk(run, *fsk);
    sortByDocumentOrder(result.errors, document);
    sortByDocumentOrder(result.warnings, document);
    if (run.unknownKeys > import::kListedUnknownKeys)
        run.error("", nullptr,
                  run.pick("... and ", "……另有 ") +
                      std::to_string(run.unknownKeys - import::kListedUnknownKeys) +
                      run.pick(" more unknown keys", " 个未知的键"));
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
