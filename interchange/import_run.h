#pragma once
// What every part of the JSON import shares: the image being built, the language of the
// texts, and the list of errors, with the small checks each section repeats.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_image.h"
#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/field_bits.h"
#include "interchange/json_import.h"

namespace radiocps::import {

using Json = nlohmann::ordered_json;

// A value as a message quotes it: a text escaped and shortened (QuotedText), any other value
// as its JSON text.
std::string ValueText(const Json& value);

// Unknown keys listed one by one; beyond them a document's count is given in one line.
inline constexpr std::size_t kListedUnknownKeys = 20;

struct ImportRun {
    MemoryImage& image;
    int lang;  // of the value texts
    bool extendedModel;
    std::vector<ImportError>& errors;
    std::vector<ImportError>& warnings;
    int messageLang;  // of the reasons
    std::size_t unknownKeys = 0;  // found by onlyKnownKeys, listed or not

    const char* pick(const char* english, const char* chinese) const {
        return Pick(messageLang, english, chinese);
    }
    void error(const std::string& path, const Json* value, std::string reason) {
        errors.push_back({path, value ? ValueText(*value) : std::string(), std::move(reason)});
    }
    void error(const std::string& path, const Json& value, std::string reason) {
        error(path, &value, std::move(reason));
    }
    // Says so when a frequency is stored other than as given (moved onto the grid the radio
    // keeps): the value given and the one stored.
    void noteStored(const std::string& path, const Json& value, const std::string& given,
                    const std::string& stored);

    // Reports every key of `object` that is not in `allowed`, up to kListedUnknownKeys in the
    // whole document; false when there was one.
    bool onlyKnownKeys(const std::string& path, const Json& object,
                       const std::vector<std::string>& allowed);
    // The value as a string, or an error ("a text") and none.
    const std::string* text(const std::string& path, const Json& value);
    // A frequency: a text, or a JSON number written as its shortest decimal text.
    bool frequencyText(const std::string& path, const Json& value, std::string& out);
    // An object / an array, or an error.
    bool isObject(const std::string& path, const Json& value);
    bool isArray(const std::string& path, const Json& value, std::size_t maxSize);
    // The text must be one of `allowed`; the error lists them.
    int choice(const std::string& path, const Json& value, const std::vector<std::string>& allowed);
};

// A number with no fraction: 5, and 5.0 too (JSON does not tell them apart, nor does a schema);
// none for anything else.
std::optional<long long> WholeNumber(const Json& value);

std::string Child(const std::string& path, const std::string& key);
std::string Element(const std::string& path, std::size_t index);
// "Off, On, ..." for an error message.
std::string ListOf(const std::vector<std::string>& values);

// A window's store of all its values, of which the image takes only the bits of the fields
// that changed: each of them whole, as the window writes it, whatever the base held there;
// every other bit as the base had it.
template <typename Store>
void StoreChangedFields(ImportRun& run, const ImageBits& changed, Store store) {
    MemoryImage stored = run.image;
    store(stored);
    changed.copy(stored, run.image);
}

// The sections, each checking and applying its key of the document.
// A band change writes the band's default channels before the channel list is read; it says by
// channel what it cleared and set, except for the channels whose frequency the document gives
// (`channels`, `unlisted`: the document's, if given).
void ImportBands(ImportRun& run, const Json& bands, const Json* vfos, const Json* channels,
                 const Json* unlisted);
// `unlisted`: the document's "unlistedChannels", if given.
void ImportChannelTable(ImportRun& run, const Json* vfos, const Json* channels,
                        const Json* unlisted);
void ImportOptionalFeatures(ImportRun& run, const Json& features);
void ImportBroadcastList(ImportRun& run, const std::string& key, const Json& rows);
void ImportDtmf(ImportRun& run, const Json& dtmf);
void ImportTwoTone(ImportRun& run, const Json& twoTone);
void ImportFiveTone(ImportRun& run, const Json& fiveTone);
void ImportFsk(ImportRun& run, const Json& fsk);

}  // namespace radiocps::import
