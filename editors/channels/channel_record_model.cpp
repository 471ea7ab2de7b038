/*
 * Keeps a grid of cell texts in step with the channel and VFO records of the context's image. The
 * load methods decode records into cells; CommitText, StoreTone and StoreChoice take an entered
 * text, refuse what the row cannot hold, and write cell and record together. Those checks read the
 * cells, not the image, so rows must be loaded before they are edited and again after the image
 * changes elsewhere. An RX frequency for an empty channel runs through StoreRx, CreateChannel and
 * StoreTx, and ends with both map bits set.
 */
#include "editors/channels/channel_record_model.h"

#include <cstdlib>

#include "core/codecs.h"

namespace radiocps {

using namespace channel_table;

namespace {

constexpr int kNoneText = 1104;
constexpr std::uint8_t kErased = 0xFF;

// A new channel: scan added, wide and high power kept from the erased record, BCL off.
constexpr std::uint8_t kNewChannelFlags0Mask = 0xF9;
// The low four bits are zero, the same state loadFlags forces on models without scrambling.
constexpr std::uint8_t kNewChannelFlags3 = 0xF0;

// cell() returns a reference, so its answer for a position outside the table must be an object
// that outlives the call.
const std::string kEmpty;

void setMapBit(MemoryImage& image, layout::Region map, int channel, bool on) {
    SetBit(image, layout::mapByte(map.first, channel), layout::mapBit(channel), on ? 1 : 0);
}

// Gives the text of the first entry with this value. A record can hold a value the list does not
// know; the cell then shows the text of `other`.
std::string labelFor(const AppContext& context, std::span<const Choice> entries, int value,
                     const Label& other) {
    for (const Choice& c : entries)
        if (c.value == value) return c.label.text(context);
    return other.text(context);
}

}  // namespace

ChannelRecordModel::ChannelRecordModel(AppContext& context) : context_(context) {}

const std::string& ChannelRecordModel::cell(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return kEmpty;
    return cells_[std::size_t(row)][std::size_t(column)];
}

std::string ChannelRecordModel::headerText(int column) const {
    return HeaderLabel(column).text(context_);
}

std::string ChannelRecordModel::rowLabel(int row) {
    if (row == kVfo0Row) return "VFO0";
    if (row == kVfo1Row) return "VFO1";
    return isChannelRow(row) ? std::to_string(channelOfRow(row)) : std::string();
}

// Only for rows 1-202: the header row has no record, and channelOfRow would give -3 for it.
int ChannelRecordModel::recordRow(int row) {
    if (row == kVfo0Row) return layout::kVfo0RecordRow;
    if (row == kVfo1Row) return layout::kVfo1RecordRow;
    return channelOfRow(row);
}

// Decided by the cell text, so the answer follows the last load or store and not the raw record.
bool ChannelRecordModel::isEmptyRow(int row) const {
    return isChannelRow(row) && cell(row, kRxFreq).empty();
}

bool ChannelRecordModel::isGreyed(int row, int column) {
    return isVfoRow(row) && (column == kScan || column == kChName);
}

bool ChannelRecordModel::isHidden(int column) const { return columnWidthTwips(column) == 0; }

int ChannelRecordModel::columnWidthTwips(int column) const {
    return ColumnWidthTwips(column, context_.ExtendedModel);
}

std::uint8_t ChannelRecordModel::recordByte(int row, int offset) const {
    return context_.image.at(recordAddress(row) + std::size_t(offset));
}

void ChannelRecordModel::setRecordByte(int row, int offset, std::uint8_t value) {
    context_.image.set(recordAddress(row) + std::size_t(offset), value);
}

// --- loading ---

void ChannelRecordModel::LoadAll() {
    for (int column = 0; column < kColumns; ++column)
        cells_[kHeaderRow][std::size_t(column)] = headerText(column);
    for (int row = 1; row < kRows; ++row) cells_[std::size_t(row)][kLabel] = rowLabel(row);
    LoadVfoRows();
    for (int channel = 0; channel < layout::kChannelCount; ++channel) LoadChannelRow(channel);
}

// Fills the cells of all flag columns from the record's flag bytes, leaving out those the row does
// not have.
void ChannelRecordModel::loadFlags(int row, bool clearScramble) {
    Row& cells = cells_[std::size_t(row)];
    // Done before the loop, so that the scramble cell is read from the byte as it now stands in
    // the image.
    if (clearScramble) setRecordByte(row, kFlags3, recordByte(row, kFlags3) & 0xF0);
    for (const FlagField& f : FlagFields()) {
        if (isGreyed(row, f.column)) continue;
        int value;
        if (f.kind == FieldKind::Power) {
            // Power is spread over two bytes: bit 5 of the first flag byte gives 2 and takes
            // precedence, then bit 3 of the second gives 1, and neither gives 0. storeFlag writes
            // the same pattern.
            value = GetBit(recordByte(row, kFlags0), 5)   ? 2
                    : GetBit(recordByte(row, kFlags1), 3) ? 1
                                                          : 0;
        } else {
            value = (recordByte(row, f.byte) >> f.shift) & f.mask;
        }
        cells[std::size_t(f.column)] = labelFor(context_, f.shown, value, f.shownForOther);
    }
}

// A VFO's TX frequency is not read from its TX bytes but computed as RX plus or minus the offset,
// which is stored in the image row after the VFO's own record.
void ChannelRecordModel::LoadVfoRows() {
    for (int row : {kVfo0Row, kVfo1Row}) {
        Row& cells = cells_[std::size_t(row)];
        const std::size_t base = recordAddress(row);
        const std::size_t offsetRecord = base + layout::kRowSize;
        const std::int64_t rx = DecodeFrequencyUnitsAt(context_.image, base + kRxBytes);
        std::int64_t offset = DecodeFrequencyUnitsAt(context_.image, offsetRecord);
        const std::uint8_t flags = recordByte(row, kFlags0);
        // The minus bit is tested first and wins if both are set. With neither set the offset
        // counts as 0 whatever its record holds, so TX equals RX. For example 145.00000 with
        // offset 0.60000 and the minus bit shows 144.40000.
        if (GetBit(flags, kVfoOffsetMinusBit))
            offset = -offset;
        else if (!GetBit(flags, kVfoOffsetPlusBit))
            offset = 0;
        cells[kRxFreq] = FormatFrequency(rx);
        cells[kDecode] = DecodeTone(context_.tones, recordByte(row, 8), recordByte(row, 9));
        cells[kTxFreq] = FormatFrequency(rx + offset);
        cells[kEncode] = DecodeTone(context_.tones, recordByte(row, 10), recordByte(row, 11));
        loadFlags(row, false);
        cells[kScan].clear();
        cells[kChName].clear();
    }
}

// Loading can also change the image: an RX frequency outside the bands erases the whole record and
// the name, and a TX frequency outside them erases the TX part. The limits in the context must
// therefore be the right ones before this runs.
void ChannelRecordModel::LoadChannelRow(int channel) {
    if (channel < 0 || channel >= layout::kChannelCount) return;
    const int row = channel + kFirstChannelRow;
    Row& cells = cells_[std::size_t(row)];
    const std::size_t base = recordAddress(row);
    const BandLimits& limits = context_.bands.Limits;

    const std::int64_t rx = DecodeFrequencyUnitsAt(context_.image, base + kRxBytes);
    if (!IsInBand(limits, rx)) {
        // Outside the bands the channel is empty: the record and the name are erased.
        for (int column = kRxFreq; column < kColumns; ++column) cells[std::size_t(column)].clear();
        for (std::size_t k = 0; k < layout::kChannelRecordSize; ++k)
            context_.image.set(base + k, kErased);
        EncodeName(context_.image, channel, "");
        return;
    }
    cells[kRxFreq] = FormatFrequency(rx);
    cells[kDecode] = DecodeTone(context_.tones, recordByte(row, 8), recordByte(row, 9));

    const std::int64_t tx = DecodeFrequencyUnitsAt(context_.image, base + kTxBytes);
    if (!IsInBand(limits, tx)) {
        cells[kTxFreq].clear();
        cells[kEncode].clear();
        // Bytes 4-7 hold the TX frequency and 10-11 the encode tone. They go together, as in
        // RemoveTx, because a channel without TX has no encode tone.
        for (int k : {4, 5, 6, 7, 10, 11}) setRecordByte(row, k, kErased);
    } else {
        cells[kTxFreq] = FormatFrequency(tx);
        cells[kEncode] = DecodeTone(context_.tones, recordByte(row, 10), recordByte(row, 11));
    }
    // Without scrambling the radio must not keep a scramble group.
    loadFlags(row, !context_.ExtendedModel);
    cells[kChName] = DecodeName(context_.image, channel);
}

// --- editing rules ---

ChannelRecordModel::Editor ChannelRecordModel::editorFor(int row, int column) const {
    // The header row and the label column are never editable.
    if (row < kVfo0Row || row > kLastRow || column <= kLabel || column >= kColumns)
        return Editor::None;
    if (isGreyed(row, column) || isHidden(column)) return Editor::None;
    if (column == kRxFreq || column == kTxFreq || column == kChName) return Editor::Text;
    if (column == kDecode || column == kEncode) return Editor::Tone;
    return Editor::Value;
}

int ChannelRecordModel::clickColumn(int row, int column) const {
    if (isEmptyRow(row)) return kRxFreq;
    // Without a TX frequency StoreTone would refuse an encode tone, so the click leads to the cell
    // that has to be filled first.
    if (column == kEncode && cell(row, kTxFreq).empty()) return kTxFreq;
    return column;
}

int ChannelRecordModel::typingColumn(int row, int column) const {
    if (column != kRxFreq && column != kTxFreq) return -1;
    return isEmptyRow(row) ? kRxFreq : column;
}

// Nine characters are enough for a full frequency such as 145.00000. At full length a character is
// still taken when there is a selection, since it replaces the selected text. Names take the codes
// 32 to 122, which is space to lower-case z.
bool ChannelRecordModel::acceptsCharacter(int column, char32_t c, std::size_t length,
                                          bool hasSelection) {
    if (column == kRxFreq || column == kTxFreq)
        return ((c >= U'0' && c <= U'9') || c == U'.') && (length < 9 || hasSelection);
    if (column == kChName)
        return c >= 32 && c <= 122 && (length < layout::kNameSize || hasSelection);
    return false;
}

std::vector<std::string> ChannelRecordModel::choiceTexts(int column) const {
    std::vector<std::string> texts;
    if (const FlagField* f = FlagFieldFor(column))
        for (const Choice& c : f->choices) texts.push_back(c.label.text(context_));
    return texts;
}

// Compares in the current language, so a cell text loaded under another language may find no match
// and select the first entry.
int ChannelRecordModel::choiceIndexFor(int column, const std::string& cellText) const {
    const std::vector<std::string> texts = choiceTexts(column);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == cellText) return int(i);
    return 0;
}

// An empty Encode cell means there is no TX frequency, so Enter skips that column and goes on to
// the first value list.
int ChannelRecordModel::columnAfterTone(int row, int column) const {
    if (column == kDecode) return cell(row, kEncode).empty() ? kWideNarrow : kEncode;
    return column + 1;
}

int ChannelRecordModel::columnAfterValue(int column) const {
    // Skips columns of zero width, but stops at the last column without testing it.
    int next = column + 1;
    while (next < kColumns - 1 && isHidden(next)) ++next;
    return next;
}

// --- storing ---

void ChannelRecordModel::CommitText(int row, int column, const std::string& remembered,
                                    const std::string& text) {
    // Comparing with the remembered text keeps a box that was opened and left unchanged from
    // writing to the record or bringing up a frequency message.
    if (text == remembered || editorFor(row, column) != Editor::Text) return;
    // Only an RX frequency can be given to an empty channel.
    if (isEmptyRow(row) && column != kRxFreq) return;
    // The keys give digits and points only; "145..5" or "." is no frequency, and a number read
    // from its start would be stored without a word.
    if (column != kChName && !text.empty() && !IsFrequencyText(text)) {
        context_.warn(NotAFrequencyText(context_.lang()));
        return;
    }
    switch (column) {
        case kRxFreq:
            if (!text.empty()) {
                // An emptied RX cell deletes a channel, while a new frequency is checked first and
                // the checked text is what gets stored.
                StoreRx(row, CheckFrequency(context_, text));
            } else if (isChannelRow(row)) {
                DeleteChannel(row);
            }  // a VFO keeps its frequency: the cell was never changed
            break;
        case kTxFreq:
            if (!text.empty()) {
                StoreTx(row, CheckFrequency(context_, text));
                // Needed because LoadVfoRows takes TX from the offset record: without this step
                // the new TX frequency would be gone at the next load.
                if (isVfoRow(row)) UpdateVfoOffset(row);
            } else if (isChannelRow(row)) {
                RemoveTx(row);
            }
            break;
        case kChName:
            StoreName(row, text);
            break;
        default:
            break;
    }
}

void ChannelRecordModel::StoreRx(int row, const std::string& checked) {
    // Taken before anything is stored, because CreateChannel fills the Decode cell. An empty
    // Decode cell marks a channel not yet set up; an existing channel keeps its TX frequency,
    // tones and flags when RX changes.
    const bool isNew = isChannelRow(row) && cell(row, kDecode).empty();
    cells_[std::size_t(row)][kRxFreq] = checked;
    EncodeFrequencyAt(context_.image, recordAddress(row) + kRxBytes, checked);
    // Runs after the RX cell is set, since CreateChannel copies that cell to TX.
    if (isNew) CreateChannel(row);
    // The TX cell of a VFO stays as it is, so a new RX frequency means a new offset.
    if (isVfoRow(row)) UpdateVfoOffset(row);
}

void ChannelRecordModel::StoreTx(int row, const std::string& checked) {
    Row& cells = cells_[std::size_t(row)];
    cells[kTxFreq] = checked;
    EncodeFrequencyAt(context_.image, recordAddress(row) + kTxBytes, checked);
    // Only the text is missing here: the steps that empty a channel's Encode cell also erase its
    // tone bytes.
    if (cells[kEncode].empty()) cells[kEncode] = context_.text(kNoneText);
}

void ChannelRecordModel::StoreName(int row, const std::string& text) {
    if (!isChannelRow(row)) return;
    // Blanks at either end would be stored and never shown: the name is stored as shown.
    const std::string shown = ShownName(text);
    cells_[std::size_t(row)][kChName] = shown;
    EncodeName(context_.image, channelOfRow(row), shown);
}

// Gives a new channel its defaults, once as cell texts and once as record bytes. The two are
// written separately, so a changed default has to be changed in both or the row will look
// different after the next load.
void ChannelRecordModel::CreateChannel(int row) {
    if (!isChannelRow(row)) return;
    Row& cells = cells_[std::size_t(row)];
    cells[kDecode] = context_.text(kNoneText);
    cells[kWideNarrow] = context_.text(1217);
    cells[kScan] = context_.text(1221);
    cells[kTxPower] = context_.text(1215);
    cells[kBcl] = context_.text(1101);
    cells[kOptSignal] = context_.pick("None", "无");
    cells[kMuteType] = context_.pick("Carrier", "载波");
    cells[kPttId] = context_.pick("Off", "关");
    cells[kCallGroup] = "1";
    cells[kScrambleGroup] = context_.pick("Off", "关");

    // An erased byte 0xFF becomes 0xF9: bits 1 and 2 are cleared and bit 5 stays set, which
    // loadFlags reads as power value 2.
    setRecordByte(row, kFlags0, recordByte(row, kFlags0) & kNewChannelFlags0Mask);
    setRecordByte(row, kFlags1, 0x00);
    setRecordByte(row, kFlags2, 0x00);
    setRecordByte(row, kFlags3, kNewChannelFlags3);
    // Both tones show "None"; the record says so too, whatever an earlier use left there.
    for (int k : {8, 9, 10, 11}) setRecordByte(row, k, kErased);
    // StoreTx fills the Encode cell only when it is empty, so a leftover text is removed first. TX
    // then starts out equal to RX.
    cells[kEncode].clear();
    StoreTx(row, cells[kRxFreq]);
    setMaps(channelOfRow(row), true, true);
}

// Clears every trace of the channel: cells, record, name and both map bits. With the RX cell
// empty, the row accepts nothing but a new RX frequency through CommitText.
void ChannelRecordModel::DeleteChannel(int row) {
    if (!isChannelRow(row)) return;
    Row& cells = cells_[std::size_t(row)];
    for (int column = kRxFreq; column < kColumns; ++column) cells[std::size_t(column)].clear();
    for (std::size_t k = 0; k < layout::kChannelRecordSize; ++k)
        setRecordByte(row, int(k), kErased);
    EncodeName(context_.image, channelOfRow(row), "");
    setMaps(channelOfRow(row), false, false);
}

void ChannelRecordModel::RemoveTx(int row) {
    if (!isChannelRow(row)) return;
    Row& cells = cells_[std::size_t(row)];
    cells[kTxFreq].clear();
    cells[kEncode].clear();
    for (int k : {4, 5, 6, 7, 10, 11}) setRecordByte(row, k, kErased);
}

// Works from the cells, so both the RX and the TX text must be up to date before the call.
void ChannelRecordModel::UpdateVfoOffset(int row) {
    if (!isVfoRow(row)) return;
    // Exact difference of the two cells in 10 Hz units: 145.00000 and 144.40000 give
    // exactly 0.60000 below.
    const std::int64_t d = FrequencyUnits(cell(row, kTxFreq)) - FrequencyUnits(cell(row, kRxFreq));
    // Clears the top two bits, so that a sign left from an earlier offset cannot stay set beside
    // the new one. When TX equals RX neither is set and the stored offset is 0.
    std::uint8_t flags = recordByte(row, kFlags0) & 0x3F;
    if (d < 0) flags |= 1u << kVfoOffsetMinusBit;
    if (d > 0) flags |= 1u << kVfoOffsetPlusBit;
    setRecordByte(row, kFlags0, flags);
    // The offset is stored without its sign, in the row that LoadVfoRows reads it from. The
    // example above gives -60000 units, hence the minus bit and 0.60000.
    EncodeFrequencyAt(context_.image, recordAddress(row) + layout::kRowSize,
                      FormatFrequency(std::llabs(d)));
}

void ChannelRecordModel::StoreTone(int row, int column, const std::string& text) {
    if ((column != kDecode && column != kEncode) || isEmptyRow(row) || cell(row, column) == text)
        return;
    if (!context_.tones.contains(text)) return;  // only entries of the tone list are stored
    if (column == kEncode && cell(row, kTxFreq).empty()) return;  // no TX, no encode tone
    cells_[std::size_t(row)][std::size_t(column)] = text;
    // The same tone bytes serve both columns' layout; the base selects the decode or the encode
    // pair.
    EncodeTone(context_.image, recordRow(row), text,
               column == kDecode ? kDecodeToneBase : kEncodeToneBase);
}

void ChannelRecordModel::StoreChoice(int row, int column, const std::string& text) {
    const FlagField* f = FlagFieldFor(column);
    if (!f || isEmptyRow(row) || editorFor(row, column) != Editor::Value ||
        cell(row, column) == text)
        return;
    // Stands when the text matches no entry of the list.
    int value = f->valueForOther;
    for (const Choice& c : f->choices)
        if (c.label.text(context_) == text) {
            value = c.value;
            break;
        }
    cells_[std::size_t(row)][std::size_t(column)] = text;
    storeFlag(row, *f, value);
}

// Does not ask editorFor, which answers None for a hidden column and would make StoreChoice drop
// the value. A text that is not in the list changes neither cell nor record.
void ChannelRecordModel::StoreVfoScrambleGroup(int row, const std::string& text) {
    const FlagField* f = FlagFieldFor(kScrambleGroup);
    if (!isVfoRow(row) || cell(row, kScrambleGroup) == text) return;
    for (const Choice& c : f->choices)
        if (c.label.text(context_) == text) {
            cells_[std::size_t(row)][kScrambleGroup] = text;
            storeFlag(row, *f, c.value);
            return;
        }
}

void ChannelRecordModel::storeFlag(int row, const FlagField& f, int value) {
    if (f.kind == FieldKind::Power) {
        // Both power bits are cleared before one is set, so going from 2 to 1 leaves no stale bit
        // 5 that loadFlags would still read as 2.
        std::uint8_t b0 = recordByte(row, kFlags0) & ~0x20;
        std::uint8_t b1 = recordByte(row, kFlags1) & ~0x08;
        if (value == 2) b0 |= 0x20;
        if (value == 1) b1 |= 0x08;
        setRecordByte(row, kFlags0, b0);
        setRecordByte(row, kFlags1, b1);
        return;
    }
    const std::uint8_t mask = std::uint8_t(f.mask << f.shift);
    const std::uint8_t old = recordByte(row, f.byte);
    // Replaces only the field's own bits. With mask 0x03 and shift 4, storing 1 in 0xF5 clears
    // 0x30 to give 0xC5 and then sets 0x10, giving 0xD5.
    setRecordByte(row, f.byte, std::uint8_t((old & ~mask) | ((value << f.shift) & mask)));
    // The scan flag exists in the record and in the scan map, and both must agree. VFO rows are
    // left out because they have no channel number to address the map with.
    if (f.alsoScanMap && isChannelRow(row))
        setMapBit(context_.image, layout::kScanMap, channelOfRow(row), value != 0);
}

void ChannelRecordModel::setMaps(int channel, bool inUse, bool scan) {
    setMapBit(context_.image, layout::kChannelInUseMap, channel, inUse);
    setMapBit(context_.image, layout::kScanMap, channel, scan);
}

// Goes by the loaded cells, so it belongs after loading or editing. Channel numbers up to 199 fit
// the single byte.
void ChannelRecordModel::SetCurrentCH() {
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        if (!cell(channel + kFirstChannelRow, kRxFreq).empty()) {
            context_.image.set(layout::kCurrentChannel, std::uint8_t(channel));
            return;
        }
    }
}

// --- band defaults ---

void ApplyBandDefaults(MemoryImage& image, int bandType) {
    // Takes an image row, where channel 0 is row 0, and not a table row, where it is row 3. RX and
    // TX get the same frequency.
    auto store = [&](int row, const char* mhz) {
        EncodeFrequency(image, row, kRxBytes, mhz);
        EncodeFrequency(image, row, kTxBytes, mhz);
    };
    static constexpr const char* kVhf[] = {"136.02500", "145.02500", "173.9875"};
    static constexpr const char* kUhf[] = {"400.025", "435.025", "469.9875"};
    // A single band gets channels 0-2 only, and the VFO records stay as they are. Any other band
    // type falls through to the set for both bands.
    if (bandType == kBandVhf || bandType == kBandUhf) {
        const auto& freqs = bandType == kBandVhf ? kVhf : kUhf;
        for (int n = 0; n < 3; ++n) {
            store(n, freqs[n]);
            image.set(n, kFlags0, 0xF9);
        }
        return;
    }
    store(layout::kVfo0RecordRow, "456.00000");
    store(layout::kVfo1RecordRow, "155.00000");
    for (int n = 0; n < 6; ++n) {
        // Channels 0-2 take the VHF list and 3-5 the UHF list: channel 4 gets entry 1, 435.025.
        store(n, n < 3 ? kVhf[n] : kUhf[n - 3]);
        image.set(n, kFlags0, 0xF9);
        image.set(n, kFlags1, 0xF8);
        image.set(n, kFlags2, 0x0F);
    }
}

}  // namespace radiocps
