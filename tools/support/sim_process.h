#pragma once
// Starts radiocps-sim (from the folder of the programs) and reads the device it serves.

#include <QProcess>
#include <QStringList>
#include <string>

namespace radiocps {

class SimProcess {
public:
    // Starts the simulator with the given options; device() is empty when it did not start.
    explicit SimProcess(const QStringList& arguments, const std::string& binFolder);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& device() const { return device_; }
    qint64 processId() const { return process_.processId(); }
    std::string errorOutput();
    // Ends it at once, as if the cable were pulled.
    void kill();
    void stop();

private:
    QProcess process_;
    std::string device_;
};

}  // namespace radiocps
