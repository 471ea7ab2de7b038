#pragma once
// The signalling windows in the JSON export: "dtmf", "twoTone", "fiveTone" and "fsk", each
// value the text its window shows, lists as arrays of row objects.

#include <nlohmann/json.hpp>

#include "core/app_context.h"

namespace radiocps {

void ExportDtmf(AppContext& context, nlohmann::ordered_json& document);
void ExportTwoTone(AppContext& context, nlohmann::ordered_json& document);
void ExportFiveTone(AppContext& context, nlohmann::ordered_json& document);
void ExportFsk(AppContext& context, nlohmann::ordered_json& document);

// All four, in that order.
void ExportSignalling(AppContext& context, nlohmann::ordered_json& document);

}  // namespace radiocps
