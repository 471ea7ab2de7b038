#pragma once
// File > Import > Channels (CSV)... and File > Export > Channels (CSV)...: the channel list
// as a CSV file, with every question and message through the context's prompter.

#include <functional>
#include <string>

#include "core/app_context.h"

class QWidget;

namespace radiocps {

class frmListImport;
class frmListMapping;

// How the import's windows are shown: modal, unless a test drives them instead. True when the
// window was accepted (Import, OK).
struct ListImportWindows {
    QWidget* parent = nullptr;
    std::function<bool(frmListMapping&)> mapping;
    std::function<bool(frmListImport&)> preview;
};

// Asks for a list and imports it onto the image. A list of a header no layout knows is read
// through the columns' mapping window (the mapping kept for that header in the settings, and
// kept again on OK). The preview window then shows what the import will change, the rows left
// out with their reasons, and where the rows go; Cancel changes nothing. A list that is no
// channel list, or holds no row that can be taken, shows its errors and changes nothing. On
// Import `replaceImage` receives the result (one change of the edited image) and a message
// tells how many channels came in, with any warnings. True when the image was replaced.
bool ImportChannelsCsv(AppContext& context,
                       const std::function<void(const MemoryImage&)>& replaceImage,
                       const ListImportWindows& windows = {});

// Asks for a file name and writes the channels in use there. True when written.
bool ExportChannelsCsv(AppContext& context);

// The menu tools of the two commands.
inline constexpr const char* kImportChannelsCsvTool = "miImportChannelsCsv";
inline constexpr const char* kExportChannelsCsvTool = "miExportChannelsCsv";

// Runs one of the two tools after `commitEdit` has stored the table's open cell edit; false
// when `tool` is neither.
bool RunChannelCsvTool(const std::string& tool, AppContext& context,
                       const std::function<void()>& commitEdit,
                       const std::function<void(const MemoryImage&)>& replaceImage,
                       const ListImportWindows& windows = {});

}  // namespace radiocps
