/*
 * Fills a range of channel records in the memory image from a set of rules. Frequencies come from
 * running values that step, wrap inside a band and snap to the grid; tones come from running table
 * indices or a random source. GenerateChannels handles one channel at a time and encodes the start
 * texts as given, so RecheckBatchFrequencies, which corrects those texts in place, belongs before
 * it.
 */
#include "editors/channels/batch_generator.h"

#include <algorithm>
#include <cstdio>

#include "core/codecs.h"
#include "core/decimal.h"
#include "editors/channels/channel_fields.h"

namespace radiocps {

using namespace channel_table;

namespace {

float valueOf(const std::string& text) {
    const Decimal d = ParseLeadingDecimal(text);
    double v = double(d.mantissa);
    for (int i = 0; i < d.scale; ++i) v /= 10;
    return float(v);
}

// The band a start frequency lies in: band 1 when there is one and the start reaches it.
struct Band {
    float lower, upper;
};
Band bandOf(const BandLimits& limits, float start) {
    // A lower limit of 0 marks a missing second band. A start below that band's lower limit uses
    // band 0, even if it lies above band 0's upper limit.
    const int b = limits.lower[1] != 0 && start >= float(limits.lower[1]) ? 1 : 0;
    return {float(limits.lower[b]), float(limits.upper[b])};
}

// A running frequency that steps in single precision and snaps to the channel grid after
// every step, wrapping around inside its band.
class FrequencyRun {
public:
    FrequencyRun(const BandLimits& limits, const Band& band, const std::string& start)
        : limits_(limits), band_(band), text_(start), value_(valueOf(start)) {}

    const std::string& text() const { return text_; }
    float value() const { return value_; }

    // Steps by delta MHz from the current value; returns the new text.
    const std::string& step(float delta) { return set(value_ + delta); }

    // The text of a value wrapped into the band and checked against the limits.
    const std::string& set(float x) {
        // Reaching the upper limit already wraps, and the overshoot is dropped, not carried over.
        // With limits 136 and 174, a value of 174 becomes 136, and 135.9 becomes 173.995.
        if (x >= band_.upper)
            x = band_.lower;
        else if (x < band_.lower)
            x = band_.upper - 0.005f;
        text_ = CheckFrequencyText(limits_, FormatSignificant7(x)).text;
        // Reading the value back from the snapped text makes the next step start on the grid, so
        // single-precision errors do not add up over a long range.
        value_ = valueOf(text_);
        return text_;
    }

private:
    // Held by reference, so the limits must outlive the run.
    const BandLimits& limits_;
    Band band_;
    std::string text_;
    float value_;
};

class ToneRun {
public:
    explicit ToneRun(const BatchToneRule& rule) : rule_(rule), index_(rule.start) {}
    // The first channel gets the start index itself, unless tones are random. A step past either
    // end lands on the opposite end: 255 plus 10 gives 0, and 5 minus 10 gives 260.
    int next(bool first, std::mt19937& random) {
        if (rule_.random) {
            index_ = std::uniform_int_distribution<int>(0, ToneTable::kSize - 1)(random);
        } else if (!first) {
            index_ += rule_.descending ? -rule_.interval : rule_.interval;
            if (index_ > ToneTable::kSize - 1) index_ = 0;
            if (index_ < 0) index_ = ToneTable::kSize - 1;
        }
        return index_;
    }

private:
    const BatchToneRule& rule_;
    int index_;
};

std::string plainNumber(std::int64_t hundredths) {
    // The two decimals guarantee a point that stops the stripping of zeros: 750 gives "7.50" and
    // then "7.5", while 100000 gives "1000.00" and then "1000", not "1".
    std::string text = FormatFixed(hundredths, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::mt19937& BatchRandomSource() {
    static std::mt19937 source;  // default seed: the same tones in every run
    return source;
}

std::string BatchChannelName(const BatchSettings& settings, int channel) {
    if (!settings.numberNames) return settings.name;
    char number[8];
    // The remainder keeps the number within the buffer. With the name "CHAN", channel 7 becomes
    // "CH007".
    std::snprintf(number, sizeof number, "%03d", channel % 1000);
    return settings.name.substr(0, 2) + number;
}

std::string NormaliseStepKHz(const std::string& text) {
    // In 10 Hz units: 1 kHz is 100.
    std::int64_t units = ToUnits(ParseLeadingDecimal(text), 2, Rounding::HalfAwayFromZero);
    // The cap is applied before rounding to the grid: "1200" is 120000 units and is cut to 100000.
    units = std::min<std::int64_t>(units, std::int64_t(kBatchMaxStepKHz) * 100);
    return plainNumber(RoundToStepUnits(units));
}

bool RecheckBatchFrequencies(AppContext& context, BatchSettings& s) {
    constexpr int kOutOfRangeText = 1229;  // "Frequency is out of range."
    const BandLimits& limits = context.bands.Limits;
    auto recheck = [&](std::string& text, bool offset) {
        const CheckedText checked = offset ? CheckOffsetText(context.bands.BandSpan, text)
                                           : CheckFrequencyText(limits, text);
        // The text is written back even when it passes, so the settings carry the grid value into
        // generation.
        text = checked.text;
        if (checked.outOfRange) context.warn(context.text(kOutOfRangeText));
        return !checked.outOfRange;
    };
    if (!recheck(s.rxStart, false)) return false;
    // Transmit fields that the chosen rule does not read are skipped, so a stale value there
    // cannot block generation.
    if (s.txRule == BatchTxRule::Offset && !recheck(s.offset, true)) return false;
    if (s.txRule == BatchTxRule::OwnStart && !recheck(s.txStart, false)) return false;
    return true;
}

void GenerateChannels(AppContext& context, const BatchSettings& s, std::mt19937& random) {
    const int from = std::max(s.fromChannel, kBatchFirstChannel);
    const int to = std::min(s.toChannel, kBatchLastChannel);
    if (from > to) return;

    MemoryImage& image = context.image;
    const BandLimits& limits = context.bands.Limits;
    const Band rxBand = bandOf(limits, valueOf(s.rxStart));
    // The transmit sequence of its own start wraps inside the band of that start, so a
    // cross-band split keeps its transmit band.
    const Band txBand =
        s.txRule == BatchTxRule::OwnStart ? bandOf(limits, valueOf(s.txStart)) : rxBand;
    // Converts kHz to MHz and puts the direction in the sign: 12.5 descending becomes -0.0125.
    const float rxStep =
        float(double(valueOf(s.rxStepKHz)) / 1000) * (s.rxDescending ? -1.0f : 1.0f);
    const float txStep =
        float(double(valueOf(s.txStepKHz)) / 1000) * (s.txDescending ? -1.0f : 1.0f);
    const float offset = valueOf(s.offset) * (s.offsetMinus ? -1.0f : 1.0f);

    FrequencyRun rx(limits, rxBand, s.rxStart);
    FrequencyRun tx(limits, txBand, s.txStart);
    // This run never steps by itself. It recomputes from the receive value for each channel, so
    // the spacing to receive stays constant except where the result wraps in the receive band or
    // is snapped.
    FrequencyRun offsetTx(limits, rxBand, s.rxStart);
    ToneRun rxTone(s.rxTone);
    ToneRun txTone(s.txTone);

    for (int n = from; n <= to; ++n) {
        const bool first = n == from;
        const int record = n - 1;
        SetBit(image, layout::mapByte(layout::kChannelInUseMap.first, record),
               layout::mapBit(record), 1);

        const std::string& rxText = first ? rx.text() : rx.step(rxStep);
        EncodeFrequency(image, record, kRxBytes, rxText);

        switch (s.txRule) {
            case BatchTxRule::SameAsRx:
                EncodeFrequency(image, record, kTxBytes, rxText);
                break;
            case BatchTxRule::Offset:
                EncodeFrequency(image, record, kTxBytes, offsetTx.set(rx.value() + offset));
                break;
            case BatchTxRule::OwnStart:
                EncodeFrequency(image, record, kTxBytes, first ? tx.text() : tx.step(txStep));
                break;
        }

        const int a = rxTone.next(first, random);
        EncodeTone(image, record, context.tones.entry(a), kDecodeToneBase);
        // The receive tone is drawn before the transmit tone, and no transmit draw happens when
        // the tones are shared. Changing this order changes the tones that the same random source
        // yields.
        const int b = s.txToneSameAsRx ? a : txTone.next(first, random);
        EncodeTone(image, record, context.tones.entry(b), kEncodeToneBase);

        const std::size_t flags0 = std::size_t(record) * layout::kRowSize + kFlags0;
        const std::size_t flags1 = std::size_t(record) * layout::kRowSize + kFlags1;
        SetBit(image, flags0, 4, s.wide ? 1 : 0);
        SetBit(image, flags0, 3, s.scanAdd ? 1 : 0);
        // The scan choice is held both in the record and in the scan map, and the two must be
        // written together to agree.
        SetBit(image, layout::mapByte(layout::kScanMap.first, record), layout::mapBit(record),
               s.scanAdd ? 1 : 0);
        // Cleared whatever the settings say, so a bit left by an earlier channel does not survive.
        SetBit(image, flags1, 3, 0);
        SetBit(image, flags0, 5, s.highPower ? 1 : 0);
        // At most one of these two bits is set; writing both also clears the lock mode a reused
        // record had before.
        SetBit(image, flags0, 1, s.busyLock == BatchBusyLock::Bcl ? 1 : 0);
        SetBit(image, flags0, 2, s.busyLock == BatchBusyLock::QtDqt ? 1 : 0);

        EncodeName(image, record, BatchChannelName(s, n));
    }
}

}  // namespace radiocps
