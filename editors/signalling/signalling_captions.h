#pragma once
// The captions of the signalling windows' settings and list columns, in English and Chinese:
// the windows label their controls with them, and whatever names a setting to the user (the
// differences between two files) uses the same words.

#include <string>

#include "core/string_table.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/two_tone_model.h"

namespace radiocps::signalling {

struct Caption {
    const char* english;
    const char* chinese;
    bool seconds = false;  // followed by "[s]"

    std::string in(int lang) const {
        return std::string(Pick(lang, english, chinese)) + (seconds ? "[s]" : "");
    }
};

inline constexpr Caption kDtmfListCaptions[kDtmfListCount] = {
    {"Side Tone", "Dtmf侧音"},
    {"Transmitting Time[ms]", "DTMF发送时间[毫秒]"},
    {"Pretime[ms]", "预载波时间[毫秒]"},
    {"End Code", "分隔符"},
    {"Group Code", "组呼码"},
    {"Auto Reset Time[s]", "自动复位时间[秒]"},
};
inline constexpr Caption kDtmfCodeCaptions[kDtmfCodeCount] = {
    {"Remotely Stun", "遥晕码"},  {"Remotely Kill", "遥毙码"}, {"PTTID BOT", "PTTID起始码"},
    {"PTTID EOT", "PTTID结束码"}, {"ANI Code", "ANI码"},
};
inline constexpr Caption kDtmfCallListCaption{"Call List", "呼叫列表"};

inline constexpr Caption kTwoToneListCaptions[kTwoToneListCount] = {
    {"First Tone Time", "首音时长", true}, {"Second Tone TIme", "次音时长", true},
    {"Long Tone Time", "长音时长", true},  {"Interval Tone Time", "间隔时长", true},
    {"Side Tone", "侧音", false},          {"Auto Reset Time", "自动复位时间", true},
};
// The tabs of the two lists, and their columns 1-3.
inline constexpr Caption kTwoToneGridCaptions[2] = {{"Encode", "编码"}, {"Decode", "解码"}};
inline constexpr Caption kTwoToneColumnCaptions[2][3] = {
    {{"Tone-A[Hz]", "提示音A[Hz]"}, {"Tone-B[Hz]", "提示音B[Hz]"}, {"Name", "名称"}},
    {{"Tone-A[Hz]", "提示音A[Hz]"}, {"Tone-B[Hz]", "提示音B[Hz]"}, {"Group Call", "组呼"}},
};

inline constexpr Caption kFiveToneListCaptions[kFiveToneListCount] = {
    {"Fix Digit", "固定ID数", false},
    {"Side Tone", "侧音", false},
    {"Auto Reset Time", "自动复位时间", true},
};
// The columns 1-3 of the ID list.
inline constexpr Caption kFiveToneColumnCaptions[3] = {
    {"ID", "ID"}, {"Standard", "标准"}, {"Name", "名称"}};

inline constexpr Caption kFskIdCodeCaption{"ID Code", "ID 码"};
inline constexpr Caption kFskLocalNameCaption{"Local Name", "本机名称"};
inline constexpr Caption kFskCallListCaption{"Call Group", "呼叫列表"};
inline constexpr Caption kFskCallIdCaption{"Call ID", "呼叫ID"};

}  // namespace radiocps::signalling
