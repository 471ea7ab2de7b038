/*
 * Looks after the data file behind the edited image: saving, opening, starting afresh, and the
 * caption and messages around them. A file comes in through a dialog or by a given path, and both
 * ways ask about unsaved changes before they meet in LoadDataFile. The image, CurrentFileName and
 * the snapshot have to change together, so the name is updated only after a load or save has
 * succeeded.
 */
#include "app/file_commands.h"

#include <filesystem>
#include <system_error>

#include "core/data_file.h"
#include "editors/channels/channel_fields.h"

namespace radiocps {

namespace {
constexpr const char* kOpenFilter = "Data File(*.dat)|*.dat";
// The same in both languages: the file type's name is not translated.
constexpr const char* kSaveFilter = "ZIZ Data Files (*.dat)|*.dat";
constexpr const char* kLineBreak = "\r\n";
}  // namespace

SaveOutcome FileSave(AppContext& context) {
    if (!context.prompter) return SaveOutcome::Cancelled;
    FileDialogRequest request{context.CurrentFileName, kSaveFilter, true};
    std::optional<std::string> path = context.prompter->chooseSaveFile(request);
    if (!path) return SaveOutcome::Cancelled;
    if (std::optional<std::string> error = SaveImageFile(context.image, *path)) {
        context.critical(*error);
        return SaveOutcome::Failed;
    }
    // These steps wait for a successful write. After a failed one the old name and snapshot stay,
    // so OfferToSave still sees the changes as unsaved.
    context.image.TakeSnapshot();
    context.CurrentFileName = *path;
    if (context.dataFileNamed) context.dataFileNamed(*path);
    return SaveOutcome::Saved;
}

// True tells the caller that it may replace the image; an unmodified image gives true without a
// question.
bool OfferToSave(AppContext& context) {
    if (!context.image.IsModified()) return true;
    switch (context.ask(context.text(1111), Icon::Exclamation, Buttons::YesNoCancel)) {
        case Answer::Yes:
            // Yes counts only if the save went through: a cancelled file dialog or a failed write
            // also stops the caller, and the changes stay in the image.
            return FileSave(context) == SaveOutcome::Saved;
        case Answer::No:
            return true;
        default:
            return false;
    }
}

bool NewFile(AppContext& context) {
    Answer a = context.ask(context.pick("Clear All Data!", "清空所有数据!"), Icon::Exclamation,
                           Buttons::OkCancel, Answer::Cancel);
    // The defaults are loaded only after OK, and if that load fails the current file name is kept.
    // No save is offered on this path.
    if (a != Answer::Ok || !LoadDefaultFile(context)) return false;
    context.CurrentFileName = kUntitled;
    return true;
}

bool LoadDataFile(AppContext& context, const std::string& path,
                  const std::function<void()>& presentImage) {
    if (!LoadImageFile(context, path)) return false;
    context.CurrentFileName = path;
    context.bands.ReadingInProgress = false;
    // When presentImage is given, the steps of the other branch are not run here, so the callback
    // has to see to the band limits, the snapshot and the history itself.
    if (presentImage) {
        presentImage();
    } else {
        ReadBandLimits(context.image, context.bands);
        context.image.TakeSnapshot();
        // The recorded steps belong to the previous image and must not be undone onto this one.
        context.history.clear();
    }
    if (context.dataFileNamed) context.dataFileNamed(path);
    return true;
}

bool OpenFile(AppContext& context, const std::function<void()>& presentImage,
              const std::string& presetPath) {
    // The save question comes before the file dialog, so cancelling it opens no dialog.
    if (!OfferToSave(context) || !context.prompter) return false;
    FileDialogRequest request{presetPath.empty() ? context.CurrentFileName : presetPath,
                              kOpenFilter, false};
    std::optional<std::string> path = context.prompter->chooseOpenFile(request);
    return path && LoadDataFile(context, *path, presentImage);
}

bool OpenNamedFile(AppContext& context, const std::string& path,
                   const std::function<void()>& presentImage) {
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, ec)) {
        context.critical(context.pick("The data file was not found:", "找不到数据文件：") +
                         std::string(kLineBreak) + path);
        return false;
    }
    // Named with the reason, and before the save question: nobody picked this file in a dialog.
    MemoryImage::Bytes bytes{};
    // This is a trial read into a spare buffer; LoadDataFile loads the file again once the save
    // question is settled.
    if (std::optional<std::string> error = ReadImageFile(path, bytes, context.lang())) {
        context.critical(path + std::string(kLineBreak) + *error);
        return false;
    }
    return OfferToSave(context) && LoadDataFile(context, path, presentImage);
}

std::string FileNameOnly(const std::string& path) {
    // Both kinds of slash end a folder: "C:\data\a.dat" gives "a.dat". A name without a slash is
    // returned whole, and a path ending in one gives an empty string.
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ComposeCaption(const AppContext& context, const std::string& bandText) {
    std::string name = context.CurrentFileName == kUntitled ? std::string(kUntitled)
                                                            : FileNameOnly(context.CurrentFileName);
    return channel_table::ModelAndBands(context.settings.SoftName, bandText) + " [" +
           context.text(1106) + ": " + name + "]";
}

// Any answer other than OK counts as a refusal.
bool ConfirmRead(AppContext& context) {
    return context.ask(context.text(1601) + kLineBreak + context.text(1602), Icon::Question,
                       Buttons::OkCancel) == Answer::Ok;
}

bool ConfirmWrite(AppContext& context) {
    return context.ask(context.text(1603) + kLineBreak + context.text(1602), Icon::Question,
                       Buttons::OkCancel) == Answer::Ok;
}

void ShowTransferComplete(AppContext& context, int direction, const std::string& note) {
    if (!context.prompter) return;
    // A note starts on a line of its own, and an empty one adds no line break.
    const std::string after = note.empty() ? note : kLineBreak + note;
    // Direction 0 reports a read and 1 a write; other values show nothing.
    if (direction == 0)
        context.prompter->inform(context.pick("Reading Complete!", "读取完成!") + after);
    else if (direction == 1)
        context.prompter->inform(context.pick("Write Successful!", "写入成功！") + after);
}

}  // namespace radiocps
