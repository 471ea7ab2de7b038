#pragma once
// The batch dialog: gathers a range, frequencies, tones and options, and Apply generates the
// channels. Close only hides it, so its settings stay for the next opening; the close box
// unloads it, and the next opening starts from the defaults again.

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

#include "core/app_context.h"
#include "editors/channels/batch_generator.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace radiocps {

class FrmBatch : public QDialog {
    Q_OBJECT
public:
    // refreshData redisplays the channel table after Apply.
    FrmBatch(AppContext& context, std::function<void()> refreshData, QWidget* parent = nullptr);

    // Every caption and language-dependent list entry in the current language.
    void RefreshFace();
    // The inputs as Apply reads them.
    BatchSettings settings() const;
    void Apply();

    // Range boxes, frequency boxes (1 RX start, 2 offset, 3 TX start), step boxes (1 RX,
    // 2 TX), interval boxes (1 RX, 2 TX), the name box.
    QLineEdit* rangeBox(int i) const { return txtBatch0_[std::size_t(i)]; }
    QLineEdit* frequencyBox(int i) const { return txtBatch1_[std::size_t(i)]; }
    QLineEdit* stepBox(int i) const { return txtBatch2_[std::size_t(i)]; }
    QLineEdit* intervalBox(int i) const { return txtBatch3_[std::size_t(i)]; }
    QLineEdit* nameBox() const { return txtBatch7_; }
    QPushButton* applyButton() const { return command1_[0]; }
    QPushButton* closeButton() const { return command1_[1]; }
    int fromChannel() const { return from_; }
    int toChannel() const { return to_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void loadDefaults();
    void nameSidesForScreenReaders();
    void applyRules();
    void validate(QLineEdit* box);
    void refreshRange();
    bool rangeKey(QLineEdit* box, QKeyEvent* key);
    bool intervalKey(QLineEdit* box, QKeyEvent* key);
    bool stepKey(QLineEdit* box, QKeyEvent* key);
    bool frequencyKey(QLineEdit* box, QKeyEvent* key);
    bool nameKey(QKeyEvent* key);
    std::string bandLowerText() const;

    AppContext& context_;
    std::function<void()> refreshData_;
    int from_ = 1;
    int to_ = 199;

    QLabel* lblBatch1_[2]{};
    QRadioButton* optBatch1_[2]{};
    std::array<QLineEdit*, 2> txtBatch0_{};
    QLabel* lblBatch2_[3]{};
    std::array<QLineEdit*, 4> txtBatch1_{};  // index 0 unused
    std::array<QLineEdit*, 3> txtBatch2_{};  // index 0 unused
    std::array<QLineEdit*, 3> txtBatch3_{};  // index 0 unused
    QRadioButton* optBatch2A_[2]{};
    QLabel* lblBatch3_[4]{};
    QRadioButton* optBatch3_[3]{};
    QRadioButton* optBatch3A_[2]{};
    QRadioButton* optBatch3B_[2]{};
    QLabel* lblBatch4_[3]{};
    QComboBox* cboBatch_[2]{};
    QCheckBox* chkBatch4_ = nullptr;
    QRadioButton* optBatch4A_[2]{};
    QLabel* lblBatch5_[3]{};
    QRadioButton* optBatch5_[2]{};
    QCheckBox* chkBatch5_ = nullptr;
    QRadioButton* optBatch5A_[2]{};
    QLabel* lblBatch6_[6]{};
    QComboBox* cboBatch6_[6]{};
    QLabel* lblBatch7_ = nullptr;
    QLineEdit* txtBatch7_ = nullptr;
    QCheckBox* chkCHName_ = nullptr;
    std::array<QPushButton*, 2> command1_{};
};

// Opens the batch dialog modally, keeping it in `holder` between openings until its close box
// unloads it.
void ShowBatchDialog(QPointer<FrmBatch>& holder, AppContext& context,
                     std::function<void()> refreshData, QWidget* parent);

}  // namespace radiocps
