#pragma once
// The channel table as texts over the image: rows 1-2 are the VFO records, rows 3-202 the
// memory channels 0-199. Loading turns records into the cell texts the table shows (and
// erases channels outside the bands); every store writes the record at once and updates the
// row's texts the way the table shows them. The window only calls this model.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_context.h"
#include "editors/channels/channel_fields.h"

namespace radiocps {

class ChannelRecordModel {
public:
    using Row = std::array<std::string, channel_table::kColumns>;

    explicit ChannelRecordModel(AppContext& context);

    AppContext& context() { return context_; }

    // --- the table ---
    // The text of a cell; row 0 holds the headers and column 0 the row labels.
    const std::string& cell(int row, int column) const;
    std::string headerText(int column) const;
    static std::string rowLabel(int row);
    static bool isVfoRow(int row) {
        return row == channel_table::kVfo0Row || row == channel_table::kVfo1Row;
    }
    static bool isChannelRow(int row) {
        return row >= channel_table::kFirstChannelRow && row <= channel_table::kLastRow;
    }
    static int channelOfRow(int row) { return row - channel_table::kFirstChannelRow; }
    // Image row of the record behind a table row: channel n is row n, the VFOs 249 and 251.
    static int recordRow(int row);
    // A channel row without an RX frequency.
    bool isEmptyRow(int row) const;
    // VFO rows have no scan flag and no name.
    static bool isGreyed(int row, int column);
    bool isHidden(int column) const;
    int columnWidthTwips(int column) const;

    // --- loading: rows 1-2 from the VFO records, rows 3-202 from the channels ---
    void LoadAll();
    void LoadVfoRows();
    void LoadChannelRow(int channel);

    // --- editing rules ---
    enum class Editor { None, Text, Tone, Value };
    Editor editorFor(int row, int column) const;
    // The column a click (or Enter) opens: an empty row can only get an RX frequency, and an
    // Encode tone needs a TX frequency first.
    int clickColumn(int row, int column) const;
    // The column a typed digit opens, or -1 when typing does nothing there.
    int typingColumn(int row, int column) const;
    // Whether the text box takes a typed character, given its text length and selection.
    static bool acceptsCharacter(int column, char32_t c, std::size_t length, bool hasSelection);
    // The value list of columns 5-13 in the current language, and the entry to select for a
    // cell text (0 when none matches).
    std::vector<std::string> choiceTexts(int column) const;
    int choiceIndexFor(int column, const std::string& cellText) const;
    // Where Enter moves the current cell after each editor.
    static int columnAfterText(int column) { return column + 1; }
    static int rowAfterName(int row) {
        return row >= channel_table::kLastRow ? channel_table::kVfo0Row : row + 1;
    }
    int columnAfterTone(int row, int column) const;
    int columnAfterValue(int column) const;

    // --- storing ---
    // Commits the text box of columns 1, 2 and 14. Nothing happens when the text equals the
    // remembered one; a text that is no number ("145..5") is refused with a message and stores
    // nothing; frequencies are checked (and clamped with the message) first.
    void CommitText(int row, int column, const std::string& remembered, const std::string& text);
    // A tone list or value list choice; nothing happens when it equals the cell.
    void StoreTone(int row, int column, const std::string& text);
    void StoreChoice(int row, int column, const std::string& text);
    // A VFO shows its scramble group even where the column is hidden (its load never clears
    // it): a configuration read back restores it as the window with the column would. Only an
    // entry of the column's list is stored.
    void StoreVfoScrambleGroup(int row, const std::string& text);

    // The single steps, on an already checked frequency text.
    void StoreRx(int row, const std::string& checked);
    void StoreTx(int row, const std::string& checked);
    void StoreName(int row, const std::string& text);
    void CreateChannel(int row);
    void DeleteChannel(int row);
    void RemoveTx(int row);
    // VFO rows: the offset record and the sign bits follow the TX and RX cells.
    void UpdateVfoOffset(int row);

    // Byte 0x0E18 = the first channel with an RX frequency; unchanged when there is none.
    void SetCurrentCH();

private:
    std::size_t recordAddress(int row) const {
        return std::size_t(recordRow(row)) * layout::kRowSize;
    }
    std::uint8_t recordByte(int row, int offset) const;
    void setRecordByte(int row, int offset, std::uint8_t value);
    void loadFlags(int row, bool clearScramble);
    void storeFlag(int row, const channel_table::FlagField& field, int value);
    void setMaps(int channel, bool inUse, bool scan);

    AppContext& context_;
    std::array<Row, channel_table::kRows> cells_;
};

// Writes the default channels of a band type (0 VHF, 1 UHF, 2 both) after a band change.
void ApplyBandDefaults(MemoryImage& image, int bandType);

}  // namespace radiocps
