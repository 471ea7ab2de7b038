#pragma once
// Batch channel generation: fills the channels of a range in one step from a start frequency
// and step, a transmit rule, start tones with an interval (or random tones), scan, power, busy
// lock and a name. The batch dialog only gathers these inputs.
//
// The dialog numbers channels from 1: its channel n is channel record n - 1, so the range
// 1-199 covers records 0-198.

#include <random>
#include <string>

#include "core/app_context.h"

namespace radiocps {

inline constexpr int kBatchFirstChannel = 1;
inline constexpr int kBatchLastChannel = 199;
inline constexpr int kBatchMaxInterval = 20;
inline constexpr int kBatchMaxStepKHz = 1000;

enum class BatchTxRule { SameAsRx, Offset, OwnStart };
enum class BatchBusyLock { Off, Bcl, QtDqt };

struct BatchToneRule {
    int start = 0;     // ToneTable index 0-260
    int interval = 0;  // 0-20 entries per channel
    bool descending = false;
    bool random = false;  // a uniform random entry for every channel
};

struct BatchSettings {
    int fromChannel = kBatchFirstChannel;
    int toChannel = kBatchLastChannel;

    std::string rxStart;  // MHz, already checked against the bands
    std::string rxStepKHz = "0";
    bool rxDescending = false;

    BatchTxRule txRule = BatchTxRule::SameAsRx;
    std::string offset = "0.00000";  // MHz
    bool offsetMinus = false;
    std::string txStart;  // MHz
    std::string txStepKHz = "0";
    bool txDescending = false;

    BatchToneRule rxTone;
    bool txToneSameAsRx = true;
    BatchToneRule txTone;

    bool wide = true;
    bool scanAdd = true;
    bool highPower = true;
    BatchBusyLock busyLock = BatchBusyLock::Off;

    std::string name;          // at most 6 characters
    bool numberNames = false;  // first two characters and the channel number: "CH001"
};

// The random tone source: never seeded, so every run of the program draws the same tones.
std::mt19937& BatchRandomSource();

// Writes the channels from..to (clamped to 1-199; nothing when from > to) into the image,
// with the channel-in-use and scan maps. Frequencies stepping out of the band wrap around
// inside it.
void GenerateChannels(AppContext& context, const BatchSettings& settings,
                      std::mt19937& random = BatchRandomSource());

// The band may have changed since the frequency boxes were left. Checks the frequencies that
// generation reads (the receive start, and the offset or the transmit start of the transmit
// rule) against the current band, as leaving their boxes does, and rounds them to the grid.
// At the first one out of range it shows "Frequency is out of range.", puts the nearest limit
// in its place and returns false: nothing may be generated from it unseen.
bool RecheckBatchFrequencies(AppContext& context, BatchSettings& settings);

// The name the generator gives channel n (dialog numbering).
std::string BatchChannelName(const BatchSettings& settings, int channel);

// A step text as the dialog keeps it after validation: at most 1000 kHz, on the channel grid
// ("7" gives "7.5", "1200" gives "1000").
std::string NormaliseStepKHz(const std::string& text);

}  // namespace radiocps
