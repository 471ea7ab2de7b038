#pragma once
// The optional features window: the radio's general settings, its menu items and VOX. A thin
// view of the features table: it loads every control from the image when it opens and
// stores them back only on OK.

#include <QDialog>
#include <array>

#include "core/app_context.h"
#include "editors/settings/optional_features_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace radiocps {

class FrmOptFeatures : public QDialog {
    Q_OBJECT
public:
    explicit FrmOptFeatures(AppContext& context, QWidget* parent = nullptr);

    QComboBox* list(settings::FeatureId id) const;  // null for a check box
    QCheckBox* box(settings::FeatureId id) const;   // null for a list
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // What the controls show now, as the features table holds it.
    settings::FeatureValues values() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildFrame(settings::FeatureFrame frame);
    void load();
    void store();
    void applyVoxRule();

    AppContext& context_;
    std::array<QWidget*, settings::kFeatureCount> controls_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace radiocps
