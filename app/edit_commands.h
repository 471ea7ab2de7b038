#pragma once
// The Edit menu's undo, redo and channel commands. Undo and Redo name the step they take
// back or do again ("Undo Channel 5 RX Freq"); after either, every view reloads from the
// image. The channel commands go to the channel table.

#include <QObject>
#include <functional>
#include <string>

#include "core/app_context.h"

namespace radiocps {

class FrmChannel;
class ToolPack;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // `commitEdit` closes the table's open cell edit; `reloadViews` makes every open view
    // show the image again.
    EditCommands(AppContext& context, ToolPack& pack, FrmChannel& channels,
                 std::function<void()> commitEdit, std::function<void()> reloadViews,
                 QObject* parent = nullptr);
    ~EditCommands() override;

    // Runs one of the Edit menu's tools; false when the tool is not one of them.
    bool Run(const std::string& tool);
    void Undo();
    void Redo();

    // Captions, availability and shortcuts, after a layout load or a change of the history.
    void RefreshMenu();
    // Greys out the channel commands that cannot act on the selection or the clipboard.
    void updateAvailability();

private:
    // After an undo or redo: every view reloads and the step's channels are selected.
    void showStep();

    AppContext& context_;
    ToolPack& pack_;
    FrmChannel& channels_;
    std::function<void()> commitEdit_;
    std::function<void()> reloadViews_;
};

}  // namespace radiocps
