#pragma once
// The names of the channel table's changes, as the Edit menu shows them after "Undo" and
// "Redo", in both languages.

#include <string>

#include "core/edit_history.h"
#include "core/string_table.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/channel_record_model.h"

namespace radiocps::channel_table {

// A row of the table as it is named aloud and in the Edit menu: "Channel 5", "VFO0".
inline std::string RowName(int row, int lang) {
    if (ChannelRecordModel::isVfoRow(row)) return ChannelRecordModel::rowLabel(row);
    return std::string(Pick(lang, "Channel ", "信道 ")) +
           std::to_string(ChannelRecordModel::channelOfRow(row));
}

// "Channel 5 RX Freq", "VFO0 Decode".
inline EditLabel CellEditLabel(int row, int column) {
    const Label header = HeaderLabel(column);
    auto in = [&](int lang) {
        std::string what = header.number ? LoadText(lang, header.number)
                                         : Pick(lang, header.english, header.chinese);
        return RowName(row, lang) + " " + what;
    };
    return {in(kEnglish), in(kChinese)};
}

inline const EditLabel kBandChangeLabel{"Band Change", "频段更改"};
inline const EditLabel kMemoryMapLabel{"Memory Map", "内存映射"};
// Before a write the radio's current channel becomes the first programmed one.
inline const EditLabel kCurrentChannelLabel{"Current Channel", "当前信道"};
inline const EditLabel kPasteLabel{"Paste Channels", "粘贴信道"};
inline const EditLabel kCutLabel{"Cut Channels", "剪切信道"};
inline const EditLabel kClearLabel{"Clear Channels", "清除信道"};
inline const EditLabel kInsertLabel{"Insert Channel", "插入信道"};
inline const EditLabel kRemoveLabel{"Remove Channels", "移除信道"};
inline const EditLabel kMoveUpLabel{"Move Channels Up", "信道上移"};
inline const EditLabel kMoveDownLabel{"Move Channels Down", "信道下移"};
inline const EditLabel kSortLabel{"Sort Channels by RX Freq", "按接收频率排序信道"};

}  // namespace radiocps::channel_table

namespace radiocps::channel_table {

// Captions of the channel commands in the Edit menu and the row header's menu, with the key
// that runs each on the table (shown beside it where no menu shortcut carries it). The Edit
// menu's own items keep their letters (C, O, D, R, E, B); these take the letters left free,
// the same in both languages. Every letter of "Redo" is taken, so in English it has none.
struct CommandText {
    const char* english;
    const char* chinese;
    const char* keys;  // or nullptr
};
inline constexpr CommandText kUndoText{"&Undo", "撤销(&U)", "Ctrl+Z"};
inline constexpr CommandText kRedoText{"Redo", "重做(&A)", "Ctrl+Y"};
inline constexpr CommandText kCutText{"Cu&t", "剪切(&T)", "Ctrl+X"};
inline constexpr CommandText kCopyText{"Cop&y", "复制(&Y)", "Ctrl+C"};
inline constexpr CommandText kPasteText{"&Paste", "粘贴(&P)", "Ctrl+V"};
inline constexpr CommandText kClearText{"De&lete Channels", "清除信道(&L)", "Del"};
inline constexpr CommandText kInsertText{"&Insert Empty Channel", "插入空信道(&I)", nullptr};
inline constexpr CommandText kRemoveText{"Re&move Channels", "移除信道(&M)", nullptr};
inline constexpr CommandText kMoveUpText{"Mo&ve Up", "上移(&V)", "Alt+Up"};
inline constexpr CommandText kMoveDownText{"Move Do&wn", "下移(&W)", "Alt+Down"};
inline constexpr CommandText kSortText{"&Sort by RX Freq", "按接收频率排序(&S)", nullptr};

}  // namespace radiocps::channel_table
