/*
 * Ties one RadioSession to a serial link and a timer driver and passes its callbacks on as Qt
 * signals. The driver runs the session's engine; when a transfer closes, the session is told so
 * from the event loop. RunSessions starts a group and blocks in a loop of its own until the last
 * one has finished.
 */
#include "link/session_runner.h"

#include <QEventLoop>

namespace radiocps {

SessionRunner::SessionRunner(const AppContext& base, const MemoryImage& target, SessionPlan plan,
                             const std::string& device, QObject* parent)
    : QObject(parent),
      device_(device),
      session_(std::make_unique<RadioSession>(base, target, link_, plan)) {
    session_->engine().portDevice = device;
    link_.setLanguage(base.lang());
    driver_.drive(&session_->engine());
    session_->onStep = [this](SessionStep step) { emit stepChanged(step); };
    session_->onWaiting = [this] { emit waiting(); };
    session_->onFinished = [this] { emit finished(); };
    connect(&driver_, &CloneTimerDriver::progress, this, [this](int percent) {
        progress_ = percent;
        emit progressChanged(percent);
    });
    // The next transfer starts from the event loop, once the engine has left its handler.
    connect(
        &driver_, &CloneTimerDriver::closed, this, [this] { session_->transferEnded(); },
        Qt::QueuedConnection);
}

SessionRunner::~SessionRunner() {
    // The callbacks go first, so ending the session emits nothing from a half-destroyed object.
    // The driver then lets go of the engine before the session it belongs to is destroyed.
    session_->onStep = nullptr;
    session_->onWaiting = nullptr;
    session_->onFinished = nullptr;
    driver_.drive(nullptr);
    session_.reset();
}

void SessionRunner::start() { session_->start(); }

void SessionRunner::cancel() { session_->cancel(); }

void RunSessions(const std::vector<SessionRunner*>& runners) {
    QEventLoop loop;
    std::size_t left = 0;
    std::vector<QMetaObject::Connection> connections;
    // All are counted and connected before any starts, since a session can finish inside start():
    // if one of two does, `left` is 1 and the loop still waits for the other.
    for (SessionRunner* runner : runners) {
        if (runner->session().finished()) continue;
        ++left;
        connections.push_back(QObject::connect(runner, &SessionRunner::finished, &loop, [&] {
            if (--left == 0) loop.quit();
        }));
    }
    for (SessionRunner* runner : runners) runner->start();
    if (left > 0) loop.exec();  // a session with nothing to do has finished already
    for (const auto& c : connections) QObject::disconnect(c);
}

}  // namespace radiocps
