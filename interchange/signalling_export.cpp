#include "interchange/signalling_export.h"

#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"

namespace radiocps {

namespace {
using Json = nlohmann::ordered_json;
using namespace signalling;

// The text a drop-down list shows for an index.
std::string entry(const std::vector<std::string>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)]
                                                          : std::string();
}
}  // namespace

void ExportDtmf(AppContext& context, Json& document) {
    const int lang = context.lang();
    const DtmfValues v = LoadDtmf(context.image);
    static constexpr const char* kListKeys[kDtmfListCount] = {
        "sideTone", "transmittingTime", "preTime", "endCode", "groupCode", "autoResetTime"};
    static constexpr const char* kCodeKeys[kDtmfCodeCount] = {"remotelyStun", "remotelyKill",
                                                              "pttIdBot", "pttIdEot", "aniCode"};
    Json dtmf = Json::object();
    for (int k = 0; k < kDtmfListCount; ++k)
        dtmf[kListKeys[k]] = entry(DtmfListEntries(k, lang), v.lists[k]);
    for (int k = 0; k < kDtmfCodeCount; ++k) dtmf[kCodeKeys[k]] = v.codes[k];
    Json calls = Json::array();
    for (int n = 1; n <= kDtmfCallCount; ++n)
        calls.push_back({{"no", n},
                         {"code", v.calls[std::size_t(n - 1)]},
                         {"available", IsDtmfCallEntryAvailable(n)}});
    dtmf["callList"] = std::move(calls);
    document["dtmf"] = std::move(dtmf);
}

void ExportTwoTone(AppContext& context, Json& document) {
    const int lang = context.lang();
    const TwoToneValues v = LoadTwoTone(context.image);
    static constexpr const char* kListKeys[kTwoToneListCount] = {
        "firstToneTime",    "secondToneTime", "longToneTime",
        "intervalToneTime", "sideTone",       "autoResetTime"};
    Json twoTone = Json::object();
    for (int k = 0; k < kTwoToneListCount; ++k)
        twoTone[kListKeys[k]] = entry(TwoToneListEntries(k, lang), v.lists[k]);
    Json encode = Json::array(), decode = Json::array();
    for (int n = 1; n <= kTwoToneRows; ++n) {
        encode.push_back({{"no", n},
                          {"toneA", v.cell(kTwoToneEncodeGrid, n, 1)},
                          {"toneB", v.cell(kTwoToneEncodeGrid, n, 2)},
                          {"name", v.cell(kTwoToneEncodeGrid, n, 3)}});
        decode.push_back({{"no", n},
                          {"toneA", v.cell(kTwoToneDecodeGrid, n, 1)},
                          {"toneB", v.cell(kTwoToneDecodeGrid, n, 2)},
                          {"groupCall", v.cell(kTwoToneDecodeGrid, n, 3)}});
    }
    twoTone["encode"] = std::move(encode);
    twoTone["decode"] = std::move(decode);
    document["twoTone"] = std::move(twoTone);
}

void ExportFiveTone(AppContext& context, Json& document) {
    const int lang = context.lang();
    const FiveToneValues v = LoadFiveTone(context.image);
    static constexpr const char* kListKeys[kFiveToneListCount] = {"fixDigit", "sideTone",
                                                                  "autoResetTime"};
    Json fiveTone = Json::object();
    for (int k = 0; k < kFiveToneListCount; ++k)
        fiveTone[kListKeys[k]] = entry(FiveToneListEntries(k, lang), v.lists[k]);
    Json ids = Json::array();
    for (int n = 1; n <= kFiveToneRows; ++n)
        ids.push_back({{"no", n},
                       {"id", v.cell(n, kFiveToneIdColumn)},
                       {"standard", v.cell(n, kFiveToneStandardColumn)},
                       {"name", v.cell(n, kFiveToneNameColumn)}});
    fiveTone["ids"] = std::move(ids);
    document["fiveTone"] = std::move(fiveTone);
}

void ExportFsk(AppContext& context, Json& document) {
    const FskValues v = LoadFsk(context.image);
    Json fsk = Json::object();
    fsk["idCode"] = v.ownId;
    fsk["localName"] = v.localName;
    Json calls = Json::array();
    for (int n = 1; n <= kFskCallCount; ++n)
        calls.push_back({{"no", n}, {"callId", v.calls[std::size_t(n - 1)]}});
    fsk["callList"] = std::move(calls);
    document["fsk"] = std::move(fsk);
}

void ExportSignalling(AppContext& context, Json& document) {
    ExportDtmf(context, document);
    ExportTwoTone(context, document);
    ExportFiveTone(context, document);
    ExportFsk(context, document);
}

}  // namespace radiocps
