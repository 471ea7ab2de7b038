#pragma once
// The JSON document of the export, read back onto an image. Every field present is applied
// through the editors' own models and rules: a value is taken exactly when a user could enter
// it in that window, and stored as that window stores it. A field whose text equals what the
// window already shows changes nothing, and absent keys leave the base untouched. "identity"
// is shown by the export but never written.

#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "core/string_table.h"

namespace radiocps {

// The keys of a configuration document, in the export's order. "$schema" names the document's
// JSON Schema for an editor; it is allowed and ignored.
inline constexpr const char* kSchemaKey = "$schema";
// "unlistedChannels": "empty" says the "channels" list is the whole list: every channel it does
// not give is empty, and the import deletes it. Without it (or with "kept") the list names only
// the channels to change. The export always says "empty".
inline constexpr const char* kUnlistedChannelsKey = "unlistedChannels";
inline constexpr const char* kUnlistedChannelsEmpty = "empty";
inline constexpr const char* kUnlistedChannelsKept = "kept";
inline constexpr const char* kConfigurationKeys[] = {
    "bands",   "vfos",     "channels", kUnlistedChannelsKey, "identity", "optionalFeatures",
    "fmRadio", "am",       "dtmf",     "twoTone",            "fiveTone", "fsk",
    kSchemaKey};

struct ImportError {
    std::string path;    // "channels[3].encode"; empty for the document as a whole
    std::string value;   // the value as JSON text; empty when there is none to show
    std::string reason;  // why, with the allowed values of a list field
};

struct ImportOptions {
    int lang = kEnglish;         // the language of the value texts, as the export printed them
    bool extendedModel = false;  // the radio model the windows would show
    int messageLang = -1;        // the language of errors and warnings; -1: that of the values
};

struct ImportResult {
    MemoryImage image;                // the base with the document applied; meaningless on errors
    std::vector<ImportError> errors;  // every error of the document, in document order
    // Values stored other than as given (a frequency moved onto the channel grid), in
    // document order; the value is the one given, the reason says what was stored.
    std::vector<ImportError> warnings;
    bool ok() const { return errors.empty(); }
};

ImportResult ImportImageJson(std::string_view document, const MemoryImage& base,
                             const ImportOptions& options = {});

// One line per error or warning: `channels[3].encode: "88.6": not in the tone list (...)`.
std::string FormatImportErrors(const std::vector<ImportError>& errors);

}  // namespace radiocps
