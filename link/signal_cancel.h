#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) as a press of Cancel, for programs that run sessions without
// windows. The handler does the one thing a signal handler may safely do: it writes the
// signal's number into a pipe. A notifier on the event loop reads it and calls back, so the
// sessions are stopped from the loop as Cancel stops them. Each signal is caught once: a second
// one ends the program at once. One watcher at a time.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace radiocps {

class SignalCancel : public QObject {
    Q_OBJECT
public:
    explicit SignalCancel(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    // Puts the earlier handling of the signals back.
    ~SignalCancel() override;

    // The first signal caught, or 0 (a signal still in the pipe is taken first).
    int caught() {
        drain();
        return caught_;
    }

private:
    void drain();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int caught_ = 0;
};

}  // namespace radiocps
