/*
 * Turns the signalling settings of an image into four sections of a JSON document. Each section
 * follows the same path: a model loads its values from the context's image, a local object is
 * filled in the order the keys should appear, and the finished object is moved into the document.
 * Drop-down values are stored as indices and printed as texts in the context's language, looked up
 * in tables that are kept between exports. Numbered lists become arrays of row objects whose "no"
 * counts from 1, which is how the import finds the row again.
 */
#include "interchange/signalling_export.h"

#include <array>

#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"

namespace radiocps {

namespace {
using Json = nlohmann::ordered_json;
using namespace signalling;

using Entries = std::vector<std::string> (*)(int list, int lang);

// The text a drop-down list shows for an index. The lists (up to 256 texts) are made once per
// language: every export shows a value of each.
template <Entries entries, int kLists>
std::string entry(int list, int lang, int index) {
    // One table exists per window, because each instantiation of the template has its own static.
    // It is filled on the first call and only read afterwards. The language constants index the
    // outer array directly, so they have to be 0 and 1 and agree with the lookup below.
    static const auto made = [] {
        std::array<std::array<std::vector<std::string>, kLists>, 2> all;
        for (int l = 0; l < kLists; ++l)
            for (int language : {kEnglish, kChinese})
                all[std::size_t(language)][std::size_t(l)] = entries(l, language);
        return all;
    }();
    // Any language other than Chinese reads slot 0. A stored index outside the list gives an empty
    // text instead of reading past the end.
    const std::vector<std::string>& texts = made[lang == kChinese ? 1 : 0][std::size_t(list)];
    return index >= 0 && std::size_t(index) < texts.size() ? texts[std::size_t(index)]
                                                           : std::string();
}
}  // namespace

void ExportDtmf(AppContext& context, Json& document) {
    const int lang = context.lang();
    const DtmfValues v = LoadDtmf(context.image);
    Json dtmf = Json::object();
    for (int k = 0; k < kDtmfListCount; ++k)
        dtmf[kDtmfListKeys[k]] = entry<DtmfListEntries, kDtmfListCount>(k, lang, v.lists[k]);
    for (int k = 0; k < kDtmfCodeCount; ++k) dtmf[kDtmfCodeKeys[k]] = v.codes[k];
    // "available" is worked out from the entry number, not read from the image; the import only
    // checks it.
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
    Json twoTone = Json::object();
    for (int k = 0; k < kTwoToneListCount; ++k)
        twoTone[kTwoToneListKeys[k]] =
            entry<TwoToneListEntries, kTwoToneListCount>(k, lang, v.lists[k]);
    Json encode = Json::array(), decode = Json::array();
    for (int n = 1; n <= kTwoToneRows; ++n) {
        // The double braces make an object with the one member "no", to which the columns are
        // added by key. Columns count from 1 in the model and from 0 in the key arrays.
        Json encodeRow = {{"no", n}}, decodeRow = {{"no", n}};
        for (int column = 1; column <= 3; ++column) {
            encodeRow[kTwoToneEncodeKeys[column - 1]] = v.cell(kTwoToneEncodeGrid, n, column);
            decodeRow[kTwoToneDecodeKeys[column - 1]] = v.cell(kTwoToneDecodeGrid, n, column);
        }
        encode.push_back(std::move(encodeRow));
        decode.push_back(std::move(decodeRow));
    }
    twoTone["encode"] = std::move(encode);
    twoTone["decode"] = std::move(decode);
    document["twoTone"] = std::move(twoTone);
}

void ExportFiveTone(AppContext& context, Json& document) {
    const int lang = context.lang();
    const FiveToneValues v = LoadFiveTone(context.image);
    Json fiveTone = Json::object();
    for (int k = 0; k < kFiveToneListCount; ++k)
        fiveTone[kFiveToneListKeys[k]] =
            entry<FiveToneListEntries, kFiveToneListCount>(k, lang, v.lists[k]);
    Json ids = Json::array();
    for (int n = 1; n <= kFiveToneRows; ++n) {
        Json row = {{"no", n}};
        for (int column = 1; column <= 3; ++column)
            row[kFiveToneIdKeys[column - 1]] = v.cell(n, column);
        ids.push_back(std::move(row));
    }
    fiveTone["ids"] = std::move(ids);
    document["fiveTone"] = std::move(fiveTone);
}

void ExportFsk(AppContext& context, Json& document) {
    const FskValues v = LoadFsk(context.image);
    Json fsk = Json::object();
    fsk["idCode"] = v.ownId;
    fsk["localName"] = v.localName;
    Json calls = Json::array();
    // The two pairs form one row object; call n sits at index n - 1.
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
