#pragma once
// File > Import > Configuration (JSON)... and File > Export > Configuration (JSON)...: the
// whole configuration in the JSON form of `radiocps-cli export`, read and written by the same
// code as the command-line tool, with every question and message through the prompter.

#include <functional>

#include "core/app_context.h"

namespace radiocps {

// Asks for a JSON file and reads it onto the edited image. A file with errors shows them all
// in one message and changes nothing; otherwise `replaceImage` receives the result (one change
// of the edited image) and a message tells how many fields changed. True when replaced.
bool ImportConfigurationJson(AppContext& context,
                             const std::function<void(const MemoryImage&)>& replaceImage);

// Asks for a file name and writes the edited image's JSON form there, with English texts as
// the command-line export prints them. True when written.
bool ExportConfigurationJson(AppContext& context);

}  // namespace radiocps
