#include "link/clone_runner.h"

#include <QEventLoop>

namespace radiocps {

CloneOutcome RunClone(CloneEngine& engine, CloneTimerDriver& driver, const void* startedBy,
                      MemoryImage* image) {
    QEventLoop loop;
    const auto connection =
        QObject::connect(&driver, &CloneTimerDriver::closed, &loop, &QEventLoop::quit);
    if (engine.Start(startedBy, image) && engine.isRunning()) loop.exec();
    QObject::disconnect(connection);
    return engine.outcome();
}

}  // namespace radiocps
