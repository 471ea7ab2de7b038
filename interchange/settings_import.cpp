// The optional features and the broadcast receivers' lists of the JSON import.
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "interchange/import_run.h"
#include "interchange/typed_text.h"

namespace radiocps::import {

using namespace settings;

// Works on two copies of the feature values: `loaded` is what the settings show now, `values`
// collects the edits. A key that is absent, refused or equal to what is shown stays out of
// `changed`, and the loop goes on with the next control. Only the features in `changed` have their
// bits passed on for storing.
void ImportOptionalFeatures(ImportRun& run, const Json& features) {
    const std::string path = "optionalFeatures";
    if (!run.isObject(path, features)) return;
    std::vector<std::string> keys;
    for (const FeatureControl& c : FeatureControls()) keys.push_back(c.key);
    run.onlyKnownKeys(path, features, keys);

    const FeatureValues loaded = LoadFeatures(run.image, run.extendedModel);
    FeatureValues values = loaded;
    std::vector<const FeatureControl*> changed;
    for (const FeatureControl& c : FeatureControls()) {
        const auto it = features.find(c.key);
        if (it == features.end()) continue;
        const std::string p = Child(path, c.key);
        const int shown = loaded[std::size_t(c.id)];
        int value;
        if (c.kind == FeatureKind::CheckBox) {
            if (!it->is_boolean()) {
                run.error(p, *it, run.pick("expected true or false", "应为 true 或 false"));
                continue;
            }
            value = it->get<bool>() ? 1 : 0;
            // Compared as on or off, which is all the export prints: with a stored 2 and true in
            // the document this is 1 against 1, no change, and the 2 is kept.
            if (value == (shown != 0)) continue;
        } else {
            std::vector<std::string> entries;
            for (const LocalText& e : c.entries) entries.push_back(e.in(run.lang));
            // The index chosen becomes the stored value, so `entries` must keep the control's own
            // order. Below, texts are compared and not indices: picking an entry that reads the
            // same as the one shown leaves the stored index alone.
            value = run.choice(p, *it, entries);
            if (value < 0 || entries[std::size_t(value)] == FeatureText(c, shown, run.lang))
                continue;
        }
        // Reached only by a value that differs from the one shown, so a document that merely
        // repeats an extended-only setting raises no error on a model without it.
        if (c.field.extendedOnly && !run.extendedModel) {
            run.error(p, *it,
                      run.pick("this radio model has no such setting", "此电台型号没有此设置"));
            continue;
        }
        values[std::size_t(c.id)] = value;
        changed.push_back(&c);
    }
    // The window keeps VOX gain and delay while the function is off (chosen while it was on):
    // they are stored, and the user told they wait for the function.
    for (FeatureId id : {FeatureId::VoxGainLevel, FeatureId::VoxDelayTime})
        for (const FeatureControl* c : changed)
            if (c->id == id && !VoxLevelsEnabled(values[std::size_t(FeatureId::VoxFunction)]))
                run.warnings.push_back(
                    {Child(path, c->key), ValueText(features.at(c->key)),
                     run.pick("stored; the radio uses it only while voxFunction is on",
                              "已存入；仅在 VOX 功能开启时电台才使用")});
    ImageBits bits;
    for (const FeatureControl* c : changed) AddFieldBits(Child(path, c->key), bits);
    // The callback writes the whole set of values; `bits` says which fields the document changed.
    StoreChangedFields(
        run, bits, [&](MemoryImage& image) { StoreFeatures(values, image, run.extendedModel); });
}

void ImportBroadcastList(ImportRun& run, const std::string& key, const Json& rows) {
    const BroadcastReceiver& receiver = key == kFmRadio.key ? kFmRadio : kAmReceiver;
    // The position in the array is the row, and the loop indexes `loaded` and `texts` by it, so
    // the array must pass this check against kBroadcastRows first.
    if (!run.isArray(key, rows, kBroadcastRows)) return;
    const BroadcastTexts loaded = LoadBroadcastTexts(run.image, receiver);
    BroadcastTexts texts = loaded;
    ImageBits changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string p = Element(key, i);
        std::string text;
        // The text already shown is passed over before the checks, so a list exported and read
        // back is not refused for what the radio holds.
        if (!run.frequencyText(p, rows[i], text) || text == loaded[i]) continue;
        if (!text.empty() && !IsFrequencyTyping(text)) {
            run.error(p, rows[i],
                      run.pick("a frequency in MHz: digits and one point",
                               "以 MHz 为单位的频率：数字和一个小数点"));
            continue;
        }
        const CheckedFrequency checked = CheckBroadcastFrequencyText(receiver.range, text);
        if (checked.outOfRange) {
            const ReceiverRange& r = receiver.range;
            run.error(p, rows[i],
                      std::string(run.pick("outside the receiver's range ", "超出接收范围 ")) +
                          std::to_string(r.lowestMHz) + "-" + std::to_string(r.highestKHz / 1000) +
                          "." + std::to_string(r.highestKHz % 1000) + " MHz");
            continue;
        }
        run.noteStored(p, rows[i], text, checked.text);
        // The range check returns its own form of the text, so that form is compared again:
        // another spelling of the frequency shown is no change.
        if (checked.text == loaded[i]) continue;
        texts[i] = checked.text;
        AddFieldBits(p, changed);
    }
    StoreChangedFields(run, changed,
                       [&](MemoryImage& image) { StoreBroadcastTexts(texts, receiver, image); });
}

}  // namespace radiocps::import
