#include "link/signal_cancel.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <iterator>

namespace radiocps {

namespace {

// SIGHUP: the terminal was closed; the sessions end as for Ctrl-C.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = int(std::size(kSignals));
int gPipe[2] = {-1, -1};
struct sigaction gEarlier[kSignalCount];

void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &number, 1);
    errno = saved;
}

}  // namespace

SignalCancel::SignalCancel(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, Ctrl-C's default comes back: a second Ctrl-C ends the program. A hang-up
    // comes twice when a terminal closes (the shell passes its own on) and a termination may be
    // repeated: each of those only cancels again.
    for (int i = 0; i < kSignalCount; ++i) {
        action.sa_flags = kSignals[i] == SIGINT ? SA_RESETHAND | SA_RESTART : SA_RESTART;
        sigaction(kSignals[i], &action, &gEarlier[i]);
    }
}

SignalCancel::~SignalCancel() {
    if (!notifier_) return;
    // After a hang-up or a termination the program is ending because of it: one more (a
    // closing terminal sends two) must not kill it while it prints its table and writes its log.
    const bool ending = caught_ == SIGHUP || caught_ == SIGTERM;
    for (int i = 0; i < kSignalCount; ++i) {
        if (ending && kSignals[i] != SIGINT) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(kSignals[i], &ignore, nullptr);
        } else {
            sigaction(kSignals[i], &gEarlier[i], nullptr);
        }
    }
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void SignalCancel::drain() {
    if (!notifier_) return;
    unsigned char number = 0;
    while (::read(gPipe[0], &number, 1) == 1) {
        if (caught_ == 0) caught_ = number;
        if (onSignal_) onSignal_(number);
    }
}

}  // namespace radiocps
