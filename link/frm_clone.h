#pragma once
// The transfer window: caption by direction, progress bar Prg1, Cancel button Command2 and,
// in trace mode, the trace box Text1. One instance lives for the whole program, so the
// engine's properties (tickCountMax, recvInterval, ...) carry over from one transfer to the
// next. Callers set CloneDirection, stepData and stepExit on engine(), then either runModal()
// (the main window) or Start() and follow the events with the window hidden (the radio
// information window).

#include <QDialog>
#include <memory>

#include "link/clone_engine.h"
#include "link/clone_timer_driver.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace radiocps {

struct AppContext;

class frmClone : public QDialog {
    Q_OBJECT
public:
    // Talks to the radio through a QSerialPort.
    explicit frmClone(AppContext& context, QWidget* parent = nullptr);
    // Talks through the given link (tests).
    frmClone(AppContext& context, std::unique_ptr<SerialLink> link, QWidget* parent = nullptr);
    ~frmClone() override;

    CloneEngine& engine() { return *engine_; }
    SerialLink& link() { return *link_; }
    CloneTimerDriver& timers() { return driver_; }

    // Opens the port and begins the transfer on `image` (the program's image when null); false
    // when the port could not be opened (the message has been shown and nothing runs).
    bool Start(const void* startedBy = nullptr, MemoryImage* image = nullptr);
    // Ends the transfer as the engine does at its end.
    void CloseForm();
    // Start, then show the window modally until the transfer ends.
    CloneOutcome runModal(const void* startedBy = nullptr, MemoryImage* image = nullptr);

    // What the transfer is doing and, at its end, how it ended: announced to screen readers.
    QLabel* lblStatus = nullptr;
    QProgressBar* Prg1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

public slots:
    void done(int result) override;

private:
    void build();
    void applyTexts();
    void onClosed(bool showTrace);
    QString outcomeText() const;

    AppContext& context_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<CloneEngine> engine_;
    CloneTimerDriver driver_;
};

}  // namespace radiocps
