#pragma once
// The preview of a channel list's import: what it will change (channel, field, old, new, as the
// compare window lists changes), the rows left out with their reasons, and where the rows go
// (the channels they name, after the last channel in use, from a channel on; a directory's rows
// near a place). Nothing changes until Import; Cancel, Esc and the close box change nothing.

#include <QDialog>
#include <functional>
#include <string>

#include "core/app_context.h"
#include "interchange/channel_csv.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace radiocps {

class frmListImport : public QDialog {
    Q_OBJECT
public:
    // `run` imports the list onto the open image with the options the window chose.
    using Run = std::function<ChannelCsvImport(const ChannelListOptions&)>;
    frmListImport(AppContext& context, const std::string& fileName, ChannelListOptions options,
                  Run run, QWidget* parent = nullptr);

    const ChannelCsvImport& importResult() const { return result_; }
    const ChannelListOptions& options() const { return options_; }
    int changeCount() const;

    // Imports again with the window's placement choices and shows the outcome.
    void Refresh();

    QLabel* lblHeading = nullptr;
    QLabel* lblSummary = nullptr;
    QRadioButton* optAsListed = nullptr;
    QRadioButton* optAppend = nullptr;
    QRadioButton* optAt = nullptr;
    QSpinBox* spnAt = nullptr;
    QCheckBox* chkNear = nullptr;
    QLineEdit* txtNear = nullptr;
    QDoubleSpinBox* spnWithin = nullptr;
    QTableView* grid = nullptr;
    QListWidget* lstRefused = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppContext& context_;
    ChannelListOptions options_;
    Run run_;
    ChannelCsvImport result_;
};

}  // namespace radiocps
