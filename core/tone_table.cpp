/*
 * Builds the fixed list of tone texts and finds an entry's index from its text. One list is
 * composed on first use and copied into each new table, and one sorted index, itself made from a
 * default table, serves the searches of every table. This works because SetNoneText, which changes
 * entry 0, is the sole way to alter a table after it is built.
 */
#include "core/tone_table.h"

#include <algorithm>
#include <numeric>

#include "core/string_table.h"

namespace radiocps {

namespace {

constexpr const char* kCtcss[50] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

constexpr const char* kDcsCodes[105] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072",
    "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155",
    "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246",
    "251", "252", "255", "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331",
    "332", "343", "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516", "523", "526",
    "532", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654", "662", "664", "703",
    "712", "723", "731", "732", "734", "743", "754"};

}  // namespace

namespace {

// The texts are the same in every table: composed once, copied by each.
const std::array<std::string, ToneTable::kSize>& standardEntries() {
    static const std::array<std::string, ToneTable::kSize> entries = [] {
        std::array<std::string, ToneTable::kSize> e;
        e[0] = "None";
        for (int i = 0; i < 50; ++i) e[std::size_t(ToneTable::kFirstCtcss + i)] = kCtcss[i];
        for (int k = 0; k < 105; ++k) {
            // Both DCS blocks use the same code order, 105 entries apart: k = 0 gives "D023N" at
            // 51 and "D023I" at 156.
            e[std::size_t(ToneTable::kFirstDcsNormal + k)] = std::string("D") + kDcsCodes[k] + "N";
            e[std::size_t(ToneTable::kFirstDcsInverted + k)] = std::string("D") + kDcsCodes[k] + "I";
        }
        return e;
    }();
    return entries;
}

}  // namespace

ToneTable::ToneTable() : entries_(standardEntries()) {}

namespace {

// Entries 1-260 by text; the texts are unique.
struct FixedIndex {
    std::array<std::string, ToneTable::kSize - 1> texts;
    std::array<int, ToneTable::kSize - 1> indices;
};

const FixedIndex& fixedIndex() {
    static const FixedIndex index = [] {
        const ToneTable table;
        std::array<int, ToneTable::kSize - 1> order;
        // Numbering starts at 1 to leave out entry 0, whose text depends on the language and would
        // break a shared order.
        std::iota(order.begin(), order.end(), 1);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return table.entry(a) < table.entry(b); });
        FixedIndex built;
        for (std::size_t k = 0; k < order.size(); ++k) {
            // The two arrays run in parallel. Sorting is by characters, not by frequency, so
            // "100.0" comes first: texts[0] is "100.0" and indices[0] is 13, its place in the
            // table.
            built.texts[k] = table.entry(order[k]);
            built.indices[k] = order[k];
        }
        return built;
    }();
    return index;
}

}  // namespace

int ToneTable::indexOf(std::string_view text) const {
    // Entry 0 is found first, even when another entry has the same text.
    if (entries_[0] == text) return 0;
    const FixedIndex& index = fixedIndex();
    const auto it = std::lower_bound(index.texts.begin(), index.texts.end(), text,
                                     [](const std::string& a, std::string_view b) { return a < b; });
    // The end test must come first, since a text sorting after the last entry leaves nothing to
    // compare.
    if (it == index.texts.end() || *it != text) return -1;
    return index.indices[std::size_t(it - index.texts.begin())];
}

void ToneTable::SetNoneText(const std::string& text) { entries_[0] = text; }

ToneTable BuildToneTable(int lang) {
    ToneTable table;
    const std::string none = LoadText(lang, 1104);
    // An empty text would leave entry 0 blank, so the English word stands in for it.
    table.SetNoneText(none.empty() ? "None" : none);
    return table;
}

}  // namespace radiocps
