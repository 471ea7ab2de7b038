#pragma once
// The signalling windows in the JSON export: "dtmf", "twoTone", "fiveTone" and "fsk", each
// value the text its window shows, lists as arrays of row objects.

#include <nlohmann/json.hpp>

#include "core/app_context.h"

namespace radiocps {

// The keys of the windows' value lists and codes, in the models' order.
inline constexpr const char* kDtmfListKeys[] = {"sideTone", "transmittingTime", "preTime",
                                                "endCode",  "groupCode",        "autoResetTime"};
inline constexpr const char* kDtmfCodeKeys[] = {"remotelyStun", "remotelyKill", "pttIdBot",
                                                "pttIdEot", "aniCode"};
inline constexpr const char* kTwoToneListKeys[] = {"firstToneTime", "secondToneTime",
                                                   "longToneTime",  "intervalToneTime",
                                                   "sideTone",      "autoResetTime"};
inline constexpr const char* kFiveToneListKeys[] = {"fixDigit", "sideTone", "autoResetTime"};
// The columns of the 2-Tone lists (1-3) and of the 5-Tone IDs (1-3), as keys.
inline constexpr const char* kTwoToneEncodeKeys[] = {"toneA", "toneB", "name"};
inline constexpr const char* kTwoToneDecodeKeys[] = {"toneA", "toneB", "groupCall"};
inline constexpr const char* kFiveToneIdKeys[] = {"id", "standard", "name"};

void ExportDtmf(AppContext& context, nlohmann::ordered_json& document);
void ExportTwoTone(AppContext& context, nlohmann::ordered_json& document);
void ExportFiveTone(AppContext& context, nlohmann::ordered_json& document);
void ExportFsk(AppContext& context, nlohmann::ordered_json& document);

// All four, in that order.
void ExportSignalling(AppContext& context, nlohmann::ordered_json& document);

}  // namespace radiocps
