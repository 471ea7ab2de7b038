#pragma once
// File > Import > Channels (CSV)... and File > Export > Channels (CSV)...: the channel list
// as a CSV file, with every question and message through the context's prompter.

#include <functional>
#include <string>

#include "core/app_context.h"

namespace radiocps {

// Asks for a list and imports it onto the image. Rows the radio cannot hold are listed with
// the offer to import the others (Cancel changes nothing); a list that is no channel list, or
// holds no row that can be taken, shows its errors and changes nothing. Otherwise
// `replaceImage` receives the result (one change of the edited image) and a message tells how
// many channels came in, with any warnings. True when the image was replaced.
bool ImportChannelsCsv(AppContext& context,
                       const std::function<void(const MemoryImage&)>& replaceImage);

// Asks for a file name and writes the channels in use there. True when written.
bool ExportChannelsCsv(AppContext& context);

// The menu tools of the two commands.
inline constexpr const char* kImportChannelsCsvTool = "miImportChannelsCsv";
inline constexpr const char* kExportChannelsCsvTool = "miExportChannelsCsv";

// Runs one of the two tools after `commitEdit` has stored the table's open cell edit; false
// when `tool` is neither.
bool RunChannelCsvTool(const std::string& tool, AppContext& context,
                       const std::function<void()>& commitEdit,
                       const std::function<void(const MemoryImage&)>& replaceImage);

}  // namespace radiocps
