#pragma once
// Runs a RadioSession on a QSerialPort with the two protocol timers. Each runner has its own
// port, engine and timers, so any number of them run side by side on one event loop: the
// engines are driven by ticks, no threads are needed.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "link/clone_timer_driver.h"
#include "link/qt_serial_link.h"
#include "link/radio_session.h"

namespace radiocps {

class SessionRunner : public QObject {
    Q_OBJECT
public:
    // The session talks to `device`; its context is a copy of `base` with `target` as image.
    SessionRunner(const AppContext& base, const MemoryImage& target, SessionPlan plan,
                  const std::string& device, QObject* parent = nullptr);
    ~SessionRunner() override;

    RadioSession& session() { return *session_; }
    const std::string& device() const { return device_; }
    // Percent of the current transfer.
    int progress() const { return progress_; }

    void start();
    void cancel();

signals:
    void stepChanged(SessionStep step);
    void progressChanged(int percent);
    // The session has read the radio's identity and waits for the others' (RosterRun).
    void waiting();
    void finished();

private:
    std::string device_;
    QtSerialLink link_;
    CloneTimerDriver driver_;
    std::unique_ptr<RadioSession> session_;
    int progress_ = 0;
};

// Starts every runner and returns when all of them have finished.
void RunSessions(const std::vector<SessionRunner*>& runners);

}  // namespace radiocps
