/*
 * Adds the optional features and the two broadcast frequency lists to a JSON document, reading
 * both from the context's image through the settings models and moving each in under its key once
 * it is fully built.
 */
#include "interchange/settings_export.h"

#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"

namespace radiocps {

void ExportOptionalFeatures(AppContext& context, nlohmann::ordered_json& document) {
    using namespace settings;
    const FeatureValues values = LoadFeatures(context.image, context.ExtendedModel);
    nlohmann::ordered_json features = nlohmann::ordered_json::object();
    for (const FeatureControl& c : FeatureControls()) {
        const int value = values[std::size_t(c.id)];
        // Any nonzero check box value prints as true, so the export does not tell a stored 2 from
        // a 1.
        if (c.kind == FeatureKind::CheckBox)
            features[c.key] = value != 0;
        else
            features[c.key] = FeatureText(c, value, context.lang());
    }
    document["optionalFeatures"] = std::move(features);
}

void ExportBroadcastChannels(AppContext& context, nlohmann::ordered_json& document) {
    using namespace settings;
    for (const BroadcastReceiver* receiver : {&kFmRadio, &kAmReceiver}) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const std::string& text : LoadBroadcastTexts(context.image, *receiver))
            rows.push_back(text);
        document[receiver->key] = std::move(rows);
    }
}

}  // namespace radiocps
