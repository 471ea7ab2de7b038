#pragma once
// The 2-Tone dialog: tone timings, side tone, auto reset time and, on two tabs, the encode
// and decode lists. Loads from the image when it opens and stores into it only on OK.

#include <QDialog>
#include <array>

#include "core/app_context.h"
#include "editors/signalling/two_tone_model.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace radiocps {
class EditorGrid;
}

namespace radiocps::signalling {

class Frm2Tone : public QDialog {
    Q_OBJECT
public:
    explicit Frm2Tone(AppContext& context, QWidget* parent = nullptr);

    EditorGrid* grid(int which) const { return grids_[std::size_t(which)]; }
    QTabWidget* tabs() const { return tabs_; }

private:
    void buildGrid(int which);
    void showRow(int which, int row);
    void openEditor(int which, std::optional<QChar> typed);
    void load();
    void store();

    AppContext& context_;
    TwoToneValues values_;
    std::array<QComboBox*, kTwoToneListCount> lists_{};
    std::array<EditorGrid*, 2> grids_{};
    std::array<QLineEdit*, 2> cellEditors_{};
    QTabWidget* tabs_ = nullptr;
    int shownTab_ = 0;
};

}  // namespace radiocps::signalling
