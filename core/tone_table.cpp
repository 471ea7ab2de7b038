#include "core/tone_table.h"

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

ToneTable::ToneTable() {
    entries_[0] = "None";
    for (int i = 0; i < 50; ++i) entries_[std::size_t(kFirstCtcss + i)] = kCtcss[i];
    for (int k = 0; k < 105; ++k) {
        entries_[std::size_t(kFirstDcsNormal + k)] = std::string("D") + kDcsCodes[k] + "N";
        entries_[std::size_t(kFirstDcsInverted + k)] = std::string("D") + kDcsCodes[k] + "I";
    }
    for (int i = kSize - 1; i >= 0; --i) index_[entries_[std::size_t(i)]] = i;
}

int ToneTable::indexOf(std::string_view text) const {
    auto it = index_.find(std::string(text));
    return it == index_.end() ? -1 : it->second;
}

void ToneTable::SetNoneText(const std::string& text) {
    if (entries_[0] == text) return;
    index_.erase(entries_[0]);
    entries_[0] = text;
    // Another entry with the same text keeps its own index; entry 0 is found first.
    index_[text] = 0;
}

ToneTable BuildToneTable(int lang) {
    ToneTable table;
    const std::string none = LoadText(lang, 1104);
    table.SetNoneText(none.empty() ? "None" : none);
    return table;
}

}  // namespace radiocps
