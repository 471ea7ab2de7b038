#pragma once
// A channel's two squelch tones in the tone columns that channel lists share: a Tone mode
// (empty, Tone, TSQL, DTCS or Cross) with a CrossMode saying what is sent (left of "->") and
// what is decoded (right). The sent tone is the channel's encode tone, the decoded one its
// decode tone; tones are the channel table's texts ("None", "88.5", "D023N", "D754I").

#include <string>
#include <vector>

#include "core/tone_table.h"

namespace radiocps {

struct ChannelTones {
    std::string encode = "None";
    std::string decode = "None";
};

// The columns, holding the usual defaults where a mode does not use them.
struct CsvToneColumns {
    std::string tone;
    std::string rToneFreq = "88.5";   // CTCSS sent
    std::string cToneFreq = "88.5";   // CTCSS decoded
    std::string dtcsCode = "023";     // DCS sent (DTCS: both ways)
    std::string dtcsPolarity = "NN";  // sent then decoded polarity: N normal, R reversed
    std::string rxDtcsCode = "023";   // DCS decoded
    std::string crossMode = "Tone->Tone";
};

CsvToneColumns ToneColumnsFor(const ChannelTones& tones);

struct ColumnError {
    std::string column;
    std::string message;
};

struct ParsedTones {
    ChannelTones tones;
    std::vector<ColumnError> errors;
};

// Reads only the columns the mode uses. Codes may have lost their leading zeros and tones
// their trailing ones ("23", "100"); a tone must be one of the radio's list.
// Messages in `lang` (0 English, 1 Chinese).
// `decimalComma`: tones may have a decimal comma ("88,5"), as in a list separated by ';'.
ParsedTones TonesFromColumns(const CsvToneColumns& columns, const ToneTable& toneTable,
                             int lang = 0, bool decimalComma = false);

}  // namespace radiocps
