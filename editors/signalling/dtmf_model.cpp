/*
 * Translates the DTMF settings between the radio's memory image and the values the dialog edits.
 * Loading and storing walk the same two field tables and use the same call-entry check, so both
 * directions agree on addresses and on which entries are left alone. Text becomes bytes through
 * one key rule and one digit string, and bytes become text through that same string.
 */
#include "editors/signalling/dtmf_model.h"

#include "core/string_table.h"

namespace radiocps::signalling {

namespace {
using namespace layout;

// The index of a character is its stored byte, so the order is fixed: "*" at index 14 is 0x0E and
// "#" at 15 is 0x0F. Decoding indexes this string directly and digitValue searches it.
constexpr char kDigits[] = "0123456789ABCD*#";
constexpr std::uint8_t kFill = 0xFF;

int digitValue(char c) {
    for (int v = 0; v < 16; ++v)
        if (kDigits[v] == c) return v;
    return -1;
}

// The last address of a region is inclusive, hence the - 1; DecodeDtmfCode reads up to and
// including it.
layout::Region callEntry(int n) {
    return {dtmfCallEntry(n), Address(dtmfCallEntry(n) + kDtmfCallEntrySize - 1)};
}

// "Off" takes index 0 and moves the rest up by one, so in the group code list "A" has index 1.
std::vector<std::string> withOff(int lang, std::vector<std::string> rest) {
    rest.insert(rest.begin(), Pick(lang, "Off", "关"));
    return rest;
}
}  // namespace

const std::array<ListField, kDtmfListCount>& DtmfListFields() {
    // Rows follow the order of DtmfList, since loading and storing index them by it. The fourth
    // number must match the entry count from DtmfListEntries: 46 for transmit times 5 to 50, 7 for
    // the group code with its "Off".
    static const std::array<ListField, kDtmfListCount> fields{{
        {layout::kDtmfSideTone, 0, 0, 2, 0},
        {layout::kDtmfTransmitTime, -1, 5, 46, 0},
        {layout::kDtmfPreTime, -1, 0, 256, 0},
        {layout::kDtmfSeparator, -1, 10, 6, 0},
        {layout::kDtmfGroupCode, -1, 9, 7, 0, 0xFF},
        {layout::kDtmfAutoReset, -1, 0, 256, 0},
    }};
    return fields;
}

const std::array<DtmfCodeField, kDtmfCodeCount>& DtmfCodeFields() {
    // Rows follow the order of DtmfCode, which also indexes DtmfValues::codes.
    static const std::array<DtmfCodeField, kDtmfCodeCount> fields{{
        {kDtmfStunCode, false},
        {kDtmfKillCode, false},
        {kDtmfBeginCode, false},
        {kDtmfEndCode, false},
        {kDtmfAniCode, true},
    }};
    return fields;
}

std::vector<std::string> DtmfListEntries(int list, int lang) {
    std::vector<std::string> entries;
    switch (list) {
        case kDtmfListSideTone:
            return {Pick(lang, "Off", "关"), Pick(lang, "On", "开")};
        case kDtmfListTransmitTime:
            // 46 entries, "50" to "500"; index 0 stands for 5, the third number in the field's
            // row.
            for (int i = 5; i <= 50; ++i) entries.push_back(std::to_string(10 * i));
            return entries;
        case kDtmfListPreTime:
            for (int i = 0; i <= 255; ++i) entries.push_back(std::to_string(10 * i));
            return entries;
        case kDtmfListSeparator:
            return {"A", "B", "C", "D", "*", "#"};
        case kDtmfListGroupCode:
            return withOff(lang, {"A", "B", "C", "D", "*", "#"});
        case kDtmfListAutoReset:
            return withOff(lang, TenthsList(1, 255));
        default:
            return entries;
    }
}

bool IsDtmfCallEntryAvailable(int entry) {
    // The range is checked first, so 0 or 17 simply gives false.
    return entry >= 1 && entry <= kDtmfCallCount &&
           (entry < kFirstDtmfEntrySharedWithChannels || entry > kLastDtmfEntrySharedWithChannels);
}

std::optional<char> DtmfKey(char c, bool digitsOnly) {
    if (c >= '0' && c <= '9') return c;
    // Must come before the letter tests, or the ANI code would take "A"-"D", "*" and "#".
    if (digitsOnly) return std::nullopt;
    if (c >= 'a' && c <= 'd') return char(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'D') || c == '*' || c == '#') return c;
    return std::nullopt;
}

std::string FilterDtmfText(std::string_view text, bool digitsOnly, std::size_t maxLength) {
    return FilterText(text, maxLength, [digitsOnly](char c) { return DtmfKey(c, digitsOnly); });
}

std::string DecodeDtmfCode(const MemoryImage& image, layout::Region field, bool digitsOnly) {
    const int highest = digitsOnly ? 0x09 : 0x0F;
    std::string code;
    for (std::size_t a = field.first; a <= field.last; ++a) {
        const int b = image.at(a);
        // The limit depends on the field: bytes 01 0A 02 read "1A2" in an ordinary code, but only
        // "1" where digits alone are allowed.
        if (b > highest) break;
        code.push_back(kDigits[b]);
    }
    return code;
}

void EncodeDtmfCode(MemoryImage& image, layout::Region field, std::string_view text,
                    bool digitsOnly) {
    // Whatever reaches the store is held to the key rules, so only digits the radio knows
    // are written.
    const std::string code = FilterDtmfText(text, digitsOnly, field.size());
    // digitValue cannot return -1 here because the text was filtered above. Writing the whole
    // field matters: "12" over an older "98765" gives 01 02 FF FF FF, with no old digits left
    // behind.
    for (std::size_t p = 0; p < field.size(); ++p)
        image.set(field.first + p, p < code.size() ? std::uint8_t(digitValue(code[p])) : kFill);
}

DtmfValues LoadDtmf(const MemoryImage& image) {
    DtmfValues v;
    for (int k = 0; k < kDtmfListCount; ++k) v.lists[k] = LoadListIndex(image, DtmfListFields()[k]);
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const DtmfCodeField& f = DtmfCodeFields()[k];
        v.codes[k] = DecodeDtmfCode(image, f.region, f.digitsOnly);
    }
    for (int n = 1; n <= kDtmfCallCount; ++n)
        if (IsDtmfCallEntryAvailable(n))
            v.calls[n - 1] = DecodeDtmfCode(image, callEntry(n), false);
    return v;
}

void StoreDtmf(MemoryImage& image, const DtmfValues& values) {
    for (int k = 0; k < kDtmfListCount; ++k)
        StoreListIndex(image, DtmfListFields()[k], values.lists[k]);
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const DtmfCodeField& f = DtmfCodeFields()[k];
        EncodeDtmfCode(image, f.region, values.codes[k], f.digitsOnly);
    }
    // The skipped entries were loaded as empty strings, so encoding them would overwrite the bytes
    // they share with 0xFF.
    for (int n = 1; n <= kDtmfCallCount; ++n)
        if (IsDtmfCallEntryAvailable(n))
            EncodeDtmfCode(image, callEntry(n), values.calls[n - 1], false);
}

}  // namespace radiocps::signalling
