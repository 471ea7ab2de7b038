#pragma once
// The DTMF dialog: settings lists, stun/kill/PTT ID/ANI codes and the 16-entry call list.
// Loads from the image when it opens and stores into it only on OK.

#include <QDialog>
#include <array>

#include "core/app_context.h"
#include "editors/signalling/dtmf_model.h"

class QComboBox;
class QLineEdit;

namespace radiocps {
class EditorGrid;
}

namespace radiocps::signalling {

class RuleLineEdit;

class FrmDTMF : public QDialog {
    Q_OBJECT
public:
    explicit FrmDTMF(AppContext& context, QWidget* parent = nullptr);

    EditorGrid* grid() const { return grid_; }

private:
    void buildGrid();
    void load();
    void store();
    void openEditor(std::optional<QChar> typed);

    AppContext& context_;
    DtmfValues values_;
    std::array<QComboBox*, kDtmfListCount> lists_{};
    std::array<RuleLineEdit*, kDtmfCodeCount> codes_{};
    EditorGrid* grid_ = nullptr;
    QLineEdit* cellEditor_ = nullptr;
};

}  // namespace radiocps::signalling
