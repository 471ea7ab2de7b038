#pragma once
// Program > Programming Bench: the open image written to many radios at once. The window lists
// the ports the port assistant finds (device, cable, status); the user ticks the ones to
// program and may choose a roster, which gives each radio its own values. For each radio it
// shows the ESN, the roster row it took, a progress bar with the phase, and the result. Start
// writes to every ticked port at once, with the verify and backup switches of the Setup menu;
// Cancel stops them all, and so does closing the window while they run (it then stays open to
// show each radio's result; each radio's row names its session in the fleet register); Save Log writes the command line's log; Make Roster writes a roster
// to fill in, one row per radio whose ESN the bench has read.

#include <QDialog>

#include "app/programming_bench.h"
#include "core/app_context.h"
#include "link/port_report.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace radiocps {

class frmBench : public QDialog {
    Q_OBJECT
public:
    frmBench(AppContext& context, QWidget* parent = nullptr);

    // Columns of the radio table.
    enum Column {
        kPort, kDevice, kCable, kStatus, kEsn, kRosterRow, kProgress, kResult,
        kSession,  // the radio's session in the register (Program > Radio History)
        kColumns
    };

    QTableWidget* grid = nullptr;  // one row per port; the port cell carries the tick
    QLabel* lblRoster = nullptr;
    QCheckBox* chkRosterDefault = nullptr;
    QPushButton* cmdRoster = nullptr;
    QPushButton* cmdNoRoster = nullptr;
    QPushButton* cmdMakeRoster = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdReadEsn = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSaveLog = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblSummary = nullptr;
    // The details of the radio clicked last (each result's tooltip holds them too), and what
    // Start found when it read the roster again.
    QPlainTextEdit* txtDetails = nullptr;
    // What stands in the way of each listed port, with the exact fix (the status column keeps
    // the short cause), and notes on chips and services, as the port window lists them.
    QPlainTextEdit* txtAdvice = nullptr;

    ProgrammingBench& bench() { return bench_; }
    // Fills the table from these ports (the window probes the numbered ports itself).
    void ShowPorts(const std::vector<PortRow>& ports);
    void ChooseRoster();
    void MakeRoster();
    void SaveLog();

public slots:
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void paintResult(int row, OutcomeKind kind);
    void fitToScreen();
    void probePorts();
    void run(bool identityOnly);
    void showRadio(int index);
    void showSummary();
    void enableButtons();
    void showDetails(int row);
    std::string text(const char* english, const char* chinese) const {
        return context_.pick(english, chinese);
    }

    AppContext& context_;
    ProgrammingBench bench_;
    std::vector<PortRow> ports_;
    std::vector<int> rowOfRadio_;  // the table row of each radio of the last run
    std::vector<bool> announced_;  // whose result a screen reader has been told
    QString lastResult_;           // the latest of them, kept on the summary line while running
};

}  // namespace radiocps
