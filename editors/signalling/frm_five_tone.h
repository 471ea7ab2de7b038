#pragma once
// The 5-Tone dialog: fix digit, side tone, auto reset time and the list of 16 IDs with their
// standards and names. Loads from the image when it opens and stores into it only on OK.

#include <QDialog>
#include <array>

#include "core/app_context.h"
#include "editors/signalling/five_tone_model.h"

class QComboBox;
class QLineEdit;

namespace radiocps {
class EditorGrid;
}

namespace radiocps::signalling {

class Frm5Tone : public QDialog {
    Q_OBJECT
public:
    explicit Frm5Tone(AppContext& context, QWidget* parent = nullptr);

    EditorGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void showRow(int row);
    void openEditor(std::optional<QChar> typed);
    void load();
    void store();

    AppContext& context_;
    FiveToneValues values_;
    std::array<QComboBox*, kFiveToneListCount> lists_{};
    EditorGrid* grid_ = nullptr;
    QLineEdit* textEditor_ = nullptr;
    QComboBox* listEditor_ = nullptr;
    bool listEditorHooked_ = false;
};

}  // namespace radiocps::signalling
