#pragma once
// The names the windows give the fields of the configuration, for a path of the JSON export:
// "channels[5].rxFreq" is "Channel 5 RX Freq" (信道 5 接收频率), "dtmf.sideTone" is
// "DTMF: Side Tone", "twoTone.encode[2].toneA" is "2-Tone: Encode 3 Tone-A[Hz]". The lists of
// the signalling windows count from 1 as their rows do; the export counts from 0.

#include <string>

namespace radiocps {

// The window's name of the field at `path` in a language (0 English, 1 Chinese); a path that
// no window shows keeps the export's words.
std::string FieldDisplayName(const std::string& path, int lang);

}  // namespace radiocps
