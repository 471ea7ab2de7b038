/*
 * Builds a random configuration as JSON text and turns it into a memory image by importing it onto
 * the default image. The channel table model and the feature and DTMF lists supply the English
 * choice texts, while frequencies, names and codes are computed from number ranges. Every random
 * value is drawn from the caller's generator, so one seed repeats one document, and adding or
 * reordering a draw changes everything drawn after it.
 */
#pragma once
// Configurations as a user could write them, for tests: random values from the lists the
// windows offer, applied onto the default image they give realistic images.

#include <random>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "editors/channels/channel_record_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "tools/support/default_image.h"

namespace radiocps::testing {

// The list must not be empty, since the remainder is taken by its size.
inline std::string pickFrom(std::mt19937& rng, const std::vector<std::string>& list) {
    return list[rng() % list.size()];
}

// A document as a user could write it: random values from the lists the windows offer.
inline Json randomDocument(std::mt19937& rng) {
    // The image is set before the bands are read out of it, and both are in place before the table
    // is asked for choices.
    AppContext context;
    context.tones = BuildToneTable(kEnglish);
    context.image = BuildDefaultImage();
    ReadBandLimits(context.image, context.bands);
    ChannelRecordModel table(context);
    std::vector<std::string> tones;
    for (int i = 0; i < context.tones.size(); ++i) tones.push_back(context.tones.entry(i));
    auto frequency = [&rng] {
        // Units are 10 Hz, 100000 to the MHz: 136 to just under 174 MHz, or 400 to just under 470
        // MHz.
        const long long units = rng() % 2 ? 13600000 + rng() % 3800000 : 40000000 + rng() % 7000000;
        return std::to_string(units / 100000) + "." + std::to_string(units % 100000);
    };
    Json document = Json::object();
    Json channels = Json::array();
    for (int n = 0; n < layout::kChannelCount; ++n) {
        // About one channel in four gets a row.
        if (rng() % 4) continue;
        Json row = {{"channel", n}, {"rxFreq", frequency()}};
        if (rng() % 5) {
            row["txFreq"] = frequency();
            row["encode"] = pickFrom(rng, tones);
        } else {
            // A row with an empty TX carries no encode tone.
            row["txFreq"] = "";
        }
        row["decode"] = pickFrom(rng, tones);
        // Hidden columns and those without a choice list are left out of the row.
        for (int column = channel_table::kWideNarrow; column < channel_table::kChName; ++column)
            if (!table.isHidden(column) && !table.choiceTexts(column).empty())
                row[ChannelColumnKey(column)] = pickFrom(rng, table.choiceTexts(column));
        std::string name;
        // Zero to six characters, codes 32 (space) to 122 ('z').
        for (unsigned k = rng() % 7; k > 0; --k) name += char(32 + rng() % 91);
        row["name"] = name;
        channels.push_back(row);
    }
    document["channels"] = channels;
    document["vfos"] = Json::array({{{"rxFreq", frequency()}, {"txFreq", frequency()}}});

    Json features = Json::object();
    // Drawn once ahead of the loop, so the VOX function and its gain and delay agree wherever they
    // stand in the list; with VOX off those two are left out.
    const bool vox = rng() % 2;
    for (const settings::FeatureControl& c : settings::FeatureControls()) {
        if (c.field.extendedOnly) continue;
        if (c.kind == settings::FeatureKind::CheckBox) {
            features[c.key] = bool(rng() % 2);
        } else if (c.id == settings::FeatureId::VoxFunction) {
            features[c.key] = c.entries[vox ? 1 : 0].in(kEnglish);
        } else if (vox || (c.id != settings::FeatureId::VoxGainLevel &&
                           c.id != settings::FeatureId::VoxDelayTime)) {
            features[c.key] = c.entries[rng() % c.entries.size()].in(kEnglish);
        }
    }
    document["optionalFeatures"] = features;
    Json fm = Json::array();
    // The position gives the row, so an empty string holds its place; the others run from 76.05 to
    // 106.05.
    for (int r = 0; r < 21; ++r)
        fm.push_back(rng() % 3 ? std::to_string(76 + rng() % 31) + ".05" : "");
    document["fmRadio"] = fm;
    Json dtmf = {{"aniCode", std::to_string(rng() % 1000)},
                 {"remotelyKill", "AB*#1"},
                 {"sideTone", pickFrom(rng, signalling::DtmfListEntries(0, kEnglish))}};
    // List numbers start at 1, so 3 is the row an export path calls callList[2].
    dtmf["callList"] = Json::array({{{"no", 3}, {"code", std::to_string(rng())}}});
    document["dtmf"] = dtmf;
    document["twoTone"] = {
        {"encode",
         Json::array({{{"no", 2}, {"toneA", "1000.5"}, {"toneB", "2000"}, {"name", "Base"}}})}};
    document["fiveTone"] = {
        {"ids", Json::array({{{"no", 16}, {"id", "12A4D"}, {"standard", "ZVEI1"}}})}};
    document["fsk"] = {{"idCode", "1*2"},
                       {"localName", "Home"},
                       {"callList", Json::array({{{"no", 1}, {"callId", "007"}}})}};
    return document;
}

// The default image with a random document applied: channels in use in both bands, settings
// and signalling lists as users fill them.
inline MemoryImage RealisticImage(std::mt19937& rng) {
    return ImportImageJson(randomDocument(rng).dump(), BuildDefaultImage()).image;
}

}  // namespace radiocps::testing
