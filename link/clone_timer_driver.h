#pragma once
// Drives a CloneEngine with two precise single-shot Qt timers, tmrSend and TmrReceive; exactly
// one of them is armed between frames. Used by the transfer window and by the command line.

#include <QObject>
#include <QTimer>

#include "link/clone_engine.h"

namespace radiocps {

class CloneTimerDriver : public QObject, public CloneDriver {
    Q_OBJECT
public:
    explicit CloneTimerDriver(QObject* parent = nullptr);

    // Attaches to the engine (and detaches from any earlier one).
    void drive(CloneEngine* engine);

    void armSendTimer(int ms) override;
    void armReceiveTimer(int ms) override;
    void disarmTimers() override;
    void progressChanged(int percent) override { emit progress(percent); }
    void transferClosed(bool showTrace) override { emit closed(showTrace); }

    QTimer tmrSend;
    QTimer TmrReceive;

signals:
    void progress(int percent);
    void closed(bool showTrace);

private:
    CloneEngine* engine_ = nullptr;
};

}  // namespace radiocps
