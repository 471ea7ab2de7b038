#pragma once
// The FM radio and AM channel windows: one list of 21 frequencies (the first frequency, then
// channels 00-19) with an in-place editor. Which receiver it shows is data; the rows are
// loaded from the image when the window opens and stored only on OK.

#include <QDialog>

#include "core/app_context.h"
#include "editors/settings/broadcast_channels_model.h"

class QLineEdit;
class QPushButton;

namespace radiocps {

class EditorGrid;

class FrmBroadcastChannels : public QDialog {
    Q_OBJECT
public:
    FrmBroadcastChannels(AppContext& context, const settings::BroadcastReceiver& receiver,
                         QWidget* parent = nullptr);

    EditorGrid* grid() const { return grid_; }
    QLineEdit* editorBox() const { return editor_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Grid rows 1-21 hold the list's rows 0-20.
    static constexpr int kFirstRow = 1;
    static constexpr int kFrequencyCol = 1;

private:
    void buildGrid();
    void load();
    void store();
    void openEditor(std::optional<QChar> typed = std::nullopt);

    AppContext& context_;
    const settings::BroadcastReceiver& receiver_;
    EditorGrid* grid_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace radiocps
