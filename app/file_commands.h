#pragma once
// The file commands of the main window, without widgets: every question and file dialog
// goes through the context's prompter.

#include <functional>
#include <string>

#include "core/app_context.h"

namespace radiocps {

enum class SaveOutcome { Saved, Cancelled, Failed };

// Asks for a file name (preset to the current one) and writes the image there; on success
// takes the snapshot and remembers the name. A failure shows the system's description of
// the error and changes nothing; a cancelled dialog is silent.
SaveOutcome FileSave(AppContext& context);

// Before a command that would drop unsaved edits (open, exit): asks whether to save them.
// True when the command may go on: nothing to save, "No", or "Yes" with the save done.
// "Cancel", and "Yes" whose save was cancelled or failed, keep the edits and stop it.
bool OfferToSave(AppContext& context);

// "Clear All Data!": on OK the default data file is loaded. True when it was; false when the
// user cancelled or the file could not be loaded (its message was shown, the image stays).
// A loaded default file is "Untitled", so a later save never offers the old file's name.
bool NewFile(AppContext& context);

// Loads the data file at `path` and names it the current file, then `presentImage` puts it in
// front of the user (views, saved state, a new history). A file that cannot be loaded says
// why and changes nothing. True when the file was loaded.
bool LoadDataFile(AppContext& context, const std::string& path,
                  const std::function<void()>& presentImage);

// Offers to save, asks for a data file and loads it (LoadDataFile). True when a file was
// loaded. `presetPath` is where the dialog starts (the current file when empty).
bool OpenFile(AppContext& context, const std::function<void()>& presentImage,
              const std::string& presetPath = {});

// A data file named outside the open dialog (on the command line, dropped on the window, from
// Recent Files): offers to save, then loads it as Open does. A file that is not there is named
// in the message, and nothing changes. True when the file was loaded.
bool OpenNamedFile(AppContext& context, const std::string& path,
                   const std::function<void()>& presentImage);

// The part of a path after its last folder separator.
std::string FileNameOnly(const std::string& path);

// "<SoftName>[<band> MHz] [File Name: <name>]".
std::string ComposeCaption(const AppContext& context, const std::string& bandText);

// The read and write confirmations: true when the user chose OK.
bool ConfirmRead(AppContext& context);
bool ConfirmWrite(AppContext& context);

// The completion messages of a transfer (no title of their own), with `note` on a line of
// its own when there is one.
void ShowTransferComplete(AppContext& context, int direction, const std::string& note = {});

}  // namespace radiocps
