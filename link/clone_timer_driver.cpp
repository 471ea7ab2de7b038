#include "link/clone_timer_driver.h"

namespace radiocps {

CloneTimerDriver::CloneTimerDriver(QObject* parent) : QObject(parent) {
    for (QTimer* t : {&tmrSend, &TmrReceive}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrSend, &QTimer::timeout, this, [this] {
        if (engine_) engine_->sendTick();
    });
    connect(&TmrReceive, &QTimer::timeout, this, [this] {
        if (engine_) engine_->receiveTick();
    });
}

void CloneTimerDriver::drive(CloneEngine* engine) {
    disarmTimers();
    engine_ = engine;
    if (engine_) engine_->setDriver(this);
}

void CloneTimerDriver::armSendTimer(int ms) {
    TmrReceive.stop();
    tmrSend.start(std::max(ms, 0));
}

void CloneTimerDriver::armReceiveTimer(int ms) {
    tmrSend.stop();
    TmrReceive.start(std::max(ms, 1));
}

void CloneTimerDriver::disarmTimers() {
    tmrSend.stop();
    TmrReceive.stop();
}

}  // namespace radiocps
