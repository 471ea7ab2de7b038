#pragma once
// Data files handed to the program from outside: named on its command line, or dragged onto
// the main window from a file manager.

#include <QStringList>
#include <optional>
#include <string>

class QMimeData;

namespace radiocps {

// The absolute path of the data file named on the command line ("radiocps FILE.dat"; Qt's own
// options are gone by then), or empty when none is named.
std::string DataFileArgument(const QStringList& arguments);

// The local path of the one ".dat" file a drag carries; none when it carries anything else
// (several files, other kinds, text, remote addresses).
std::optional<std::string> DroppedDataFile(const QMimeData* data);

}  // namespace radiocps
