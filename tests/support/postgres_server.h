#pragma once
// A PostgreSQL server of the test's own: initdb in a temporary folder, the server listening
// on a socket in that folder only, stopped (and the folder removed) when the object goes.
// The server refuses to run as root, so a root test runs it as the user nobody (setpriv, else
// runuser). start() says why when the server cannot be had; the caller skips then.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <string>

namespace radiocps::testing {

class PostgresServer {
public:
    ~PostgresServer() { stop(); }

    // Empty when the server runs, else why not.
    std::string start() {
        if (!folder_.empty()) return {};
        const std::string bin = BinFolder();
        if (bin.empty()) return "PostgreSQL is not installed (Debian: postgresql)";
        char folder[] = "/tmp/radiocps-pg-XXXXXX";
        if (!::mkdtemp(folder)) return "no temporary folder";
        folder_ = folder;
        bin_ = bin;
        if (::geteuid() == 0) {
            const std::string as = RunAs();
            if (as.empty()) return fail("running as root, and neither setpriv nor runuser works");
            runAs_ = QString::fromStdString(as).split(' ');
            // The server's user must own its folder; the test (root) reaches the socket anyway.
            if (::chown(folder_.c_str(), 65534, 65534) != 0) return fail("cannot give the folder away");
        }
        std::string output;
        if (!run("initdb", {"-D", data(), "-U", "radiocps", "-A", "trust", "--no-sync", "-E",
                            "UTF8", "--locale=C"},
                 output))
            return fail("initdb failed: " + output);
        if (std::string problem = resume(); !problem.empty())
            return fail("the server did not start: " + problem);
        return {};
    }

    void stop() {
        std::string output;
        if (running_) run("pg_ctl", {"-D", data(), "-m", "immediate", "-w", "stop"}, output);
        running_ = false;
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        folder_.clear();
    }

    // Stops the server as a shutdown would, and starts it again: a server going away and
    // coming back. Empty when done, else why not.
    std::string pause() {
        std::string output;
        if (!run("pg_ctl", {"-D", data(), "-m", "fast", "-w", "stop"}, output)) return output;
        running_ = false;
        return {};
    }
    std::string resume() {
        std::string output;
        if (!run("pg_ctl",
                 {"-D", data(), "-l", QString::fromStdString(folder_ + "/server.log"), "-w", "-t",
                  "60", "-o",
                  QString("-k %1 -c listen_addresses='' -p %2 -c fsync=off -c "
                          "max_connections=40")
                      .arg(QString::fromStdString(folder_))
                      .arg(port()),
                  "start"},
                 output))
            return output;
        running_ = true;
        return {};
    }

    // Makes a database of that name and gives its URI.
    std::string createDatabase(const std::string& name) {
        std::string output;
        run("createdb", {"-h", QString::fromStdString(folder_), "-p", QString::number(port()),
                         "-U", "radiocps", QString::fromStdString(name)},
            output);
        return uri(name);
    }
    std::string uri(const std::string& database) const {
        return "postgresql://radiocps@/" + database + "?host=" + folder_ +
               "&port=" + std::to_string(port());
    }
    const std::string& folder() const { return folder_; }
    static int port() { return 54329; }

private:
    static std::string BinFolder() {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(e.path() / "bin" / "initdb")) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found.empty() ? std::string() : found.back() + "/bin/";
    }
    // The command that runs a program as nobody, tried on `true`.
    static std::string RunAs() {
        for (const char* as :
             {"setpriv --reuid=65534 --regid=65534 --clear-groups", "runuser -u nobody --"}) {
            const QStringList words = QString(as).split(' ');
            QProcess p;
            p.start(words.front(), words.mid(1) << "true");
            if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
                p.exitCode() == 0)
                return as;
        }
        return {};
    }
    QString data() const { return QString::fromStdString(folder_ + "/data"); }
    bool run(const std::string& program, const QStringList& args, std::string& output) {
        QStringList words = runAs_;
        words << QString::fromStdString(bin_ + program) << args;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(QString::fromStdString(folder_));
        p.start(words.front(), words.mid(1));
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        output = p.readAll().toStdString();
        return ok;
    }
    std::string fail(const std::string& why) {
        stop();
        return why;
    }

    std::string folder_, bin_;
    QStringList runAs_;
    bool running_ = false;
};

}  // namespace radiocps::testing
