#pragma once
// The DTMF dialog's fields: six settings lists, the stun, kill, PTT ID and ANI codes and the
// 16-entry call list. Codes are one byte per DTMF digit: 0x0-0x9 "0"-"9", 0xA-0xD "A"-"D",
// 0xE "*", 0xF "#"; any higher byte ends the code and 0xFF fills the rest of the field.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "core/memory_layout.h"
#include "editors/signalling/signalling_fields.h"

namespace radiocps::signalling {

enum DtmfList {
    kDtmfListSideTone,
    kDtmfListTransmitTime,
    kDtmfListPreTime,
    kDtmfListSeparator,
    kDtmfListGroupCode,
    kDtmfListAutoReset,
    kDtmfListCount
};
enum DtmfCode { kDtmfStun, kDtmfKill, kDtmfBot, kDtmfEot, kDtmfAni, kDtmfCodeCount };
inline constexpr int kDtmfCallCount = 16;
inline constexpr int kDtmfCallLength = 24;

struct DtmfCodeField {
    layout::Region region;
    bool digitsOnly;  // the ANI code holds decimal digits only
    std::size_t maxLength() const { return region.size(); }
};

const std::array<ListField, kDtmfListCount>& DtmfListFields();
const std::array<DtmfCodeField, kDtmfCodeCount>& DtmfCodeFields();
std::vector<std::string> DtmfListEntries(int list, int lang);

// Entries 9-12 of the call list lie over the current-channel byte and the channel maps,
// which the channel table owns: the dialog shows them empty and never stores them.
bool IsDtmfCallEntryAvailable(int entry /* 1..16 */);

// The digit a typed character gives ("a"-"d" become "A"-"D"), or none when it is refused.
std::optional<char> DtmfKey(char c, bool digitsOnly);
// Typed or pasted text held to the key rules.
std::string FilterDtmfText(std::string_view text, bool digitsOnly, std::size_t maxLength);

std::string DecodeDtmfCode(const MemoryImage& image, layout::Region field, bool digitsOnly);
// Every byte of the field is written: the digits, then 0xFF.
void EncodeDtmfCode(MemoryImage& image, layout::Region field, std::string_view text,
                    bool digitsOnly);

struct DtmfValues {
    std::array<int, kDtmfListCount> lists{};
    std::array<std::string, kDtmfCodeCount> codes;
    std::array<std::string, kDtmfCallCount> calls;  // entry n in calls[n - 1]
};

DtmfValues LoadDtmf(const MemoryImage& image);
void StoreDtmf(MemoryImage& image, const DtmfValues& values);

}  // namespace radiocps::signalling
