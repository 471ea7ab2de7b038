/*
 * Runs the simulator as a child process for as long as the object lives. The constructor blocks
 * until the first line of output, which it keeps as the device name, or until the process has
 * ended.
 */
#include "tools/support/sim_process.h"

namespace radiocps {

SimProcess::SimProcess(const QStringList& arguments, const std::string& binFolder) {
    process_.setProgram(QString::fromStdString(binFolder) + "/radiocps-sim");
    process_.setArguments(arguments);
    process_.start();
    if (!process_.waitForStarted(5000)) return;
    while (!process_.canReadLine() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(5000);
    if (process_.canReadLine())
        device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
}

SimProcess::~SimProcess() { stop(); }

// Reading drains the buffer: a second call returns only what arrived since the first.
std::string SimProcess::errorOutput() { return process_.readAllStandardError().toStdString(); }

void SimProcess::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
}

// Asks the process to end and gives it three seconds before killing it.
void SimProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) kill();
}

}  // namespace radiocps
