#pragma once
// A row of any list layout in the words of the common layout (Location, Frequency, Duplex,
// Offset, Tone, ...), so that every layout is checked and stored by one reader. Each cell keeps
// the heading of the column it came from, for the messages.

#include <optional>
#include <string>
#include <vector>

#include "interchange/channel_csv_tones.h"
#include "interchange/channel_list_layouts.h"
#include "interchange/csv_text.h"

namespace radiocps {

struct CommonCell {
    std::string column;  // "Frequency"
    std::string value;
    std::string heading;  // the list's own heading, for messages
};

struct GeoPoint {
    double latitude = 0, longitude = 0;
};

struct TranslatedRow {
    std::vector<CommonCell> cells;
    std::vector<ColumnError> errors;  // column: the list's heading
    // The row's position, when the list has coordinates and the row gives valid ones; else
    // the reason it has none.
    std::optional<GeoPoint> position;
    std::string positionProblem;
};

TranslatedRow TranslateListRow(const ListHeader& header, const std::vector<std::string>& headings,
                               const CsvRecord& record, bool decimalComma, int lang);

// Whether the header gives both coordinates.
bool HasCoordinates(const ListHeader& header);

// The great-circle distance in km.
double DistanceKm(GeoPoint a, GeoPoint b);

// "52.52,13.40" or "52.52 13.40" as a point; none for anything else or out of range.
std::optional<GeoPoint> ParseGeoPoint(std::string_view text);

}  // namespace radiocps
