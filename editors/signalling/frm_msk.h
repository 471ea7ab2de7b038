#pragma once
// The FSK dialog: own ID code, local name and a call list of 16 IDs. Loads from the image
// when it opens and stores into it only on OK.

#include <QDialog>

#include "core/app_context.h"
#include "editors/signalling/fsk_model.h"

class QLineEdit;

namespace radiocps {
class EditorGrid;
}

namespace radiocps::signalling {

class RuleLineEdit;

class FrmMSK : public QDialog {
    Q_OBJECT
public:
    explicit FrmMSK(AppContext& context, QWidget* parent = nullptr);

    EditorGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void openEditor(std::optional<QChar> typed);
    // A code of 1 or 2 characters is refused and the box gets its remembered text back.
    bool validateOwnId();
    void load();
    void store();

    AppContext& context_;
    FskValues values_;
    RuleLineEdit* ownId_ = nullptr;
    RuleLineEdit* localName_ = nullptr;
    EditorGrid* grid_ = nullptr;
    QLineEdit* cellEditor_ = nullptr;
    bool validating_ = false;
};

}  // namespace radiocps::signalling
