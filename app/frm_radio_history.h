#pragma once
// Program > Radio History…: the radios of the fleet register, filtered by typing, and the
// sessions of the one chosen. Open Image puts a session's image in front of the user (the
// image it wrote, else the one it read), Compare shows how it differs from the open file, and
// Export CSV writes the radio's sessions. A thin window over RadioHistoryModel.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/radio_history_model.h"
#include "core/app_context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace radiocps {

class frmRadioHistory : public QDialog {
    Q_OBJECT
public:
    // `reg` must outlive the window.
    frmRadioHistory(AppContext& context, FleetRegister& reg, QWidget* parent = nullptr);

    // What Open Image and Compare do with the chosen session's image and its name.
    std::function<void(const MemoryImage&, const std::string&)> openImage;
    std::function<void(const MemoryImage&, const std::string&)> compareImage;
    // What Restore to Radio does once the user has agreed: writes back what the radio held
    // before the session (by id).
    std::function<void(std::int64_t)> restoreToRadio;

    QLineEdit* txtFilter = nullptr;
    QTableWidget* gridRadios = nullptr;
    QTableWidget* gridSessions = nullptr;
    QLabel* lblRegister = nullptr;
    QPushButton* cmdOpenImage = nullptr;
    QPushButton* cmdCompare = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdExportCsv = nullptr;
    QPushButton* cmdClose = nullptr;

    RadioHistoryModel& model() { return model_; }

private:
    void showRadios();
    void showSessions();
    void withImage(const std::function<void(const MemoryImage&, const std::string&)>& use);
    void restore();
    void exportCsv();
    void enableButtons();

    AppContext& context_;
    FleetRegister& reg_;
    RadioHistoryModel model_;
};

}  // namespace radiocps
