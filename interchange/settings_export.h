#pragma once
// The settings windows in the JSON export: the optional features, the FM radio and the AM
// channel lists, each value the text its window shows.

#include <nlohmann/json.hpp>

#include "core/app_context.h"

namespace radiocps {

// "optionalFeatures": one key per control with the text it shows ("timeOutTimer": "60"),
// true / false for check boxes.
void ExportOptionalFeatures(AppContext& context, nlohmann::ordered_json& document);

// "fmRadio" and "am": 21 texts each, the first frequency first, as the lists show them
// (without the out-of-range messages).
void ExportBroadcastChannels(AppContext& context, nlohmann::ordered_json& document);

}  // namespace radiocps
