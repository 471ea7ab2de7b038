#pragma once
// The port dialog: twenty options "Com 1" to "Com 20", one row each with the
// device behind the port, what the system reports of it, whether a cable is
// there, and whether it opens (and if not, why). Only ports that open are
// enabled. Refresh probes them again. OK stores the chosen number in the
// setting Port (written to Radio.INI when the program ends); Cancel changes
// nothing. A port chosen while a USB cable is behind it keeps that cable (its stable name
// goes to [Ports] in Radio.INI at once), so that it follows the cable when it is plugged in
// again under another device name.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "link/port_report.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace radiocps {

struct AppContext;

class frmPort : public QDialog {
    Q_OBJECT
public:
    // Looks at the device of a port: whether it opens and what the system says of
    // it.
    using Probe = std::function<PortFacts(int port, const std::string& device)>;

    explicit frmPort(AppContext& context, QWidget* parent = nullptr);
    frmPort(AppContext& context, Probe probe, QWidget* parent = nullptr);

    std::array<QRadioButton*, 20> optPort{};
    std::array<QPushButton*, 2> Command1{};  // OK, Cancel
    QPushButton* cmdRefresh = nullptr;

    // Per port: device, cable, system reports, status.
    struct RowLabels {
        QLabel* device;
        QLabel* cable;
        QLabel* system;
        QLabel* status;
    };
    std::array<RowLabels, 20> rows{};
    // What stands in the way of each port, with the exact fix, and notes on chips and
    // services: one line per blocker, read-only text so that a command can be copied.
    QPlainTextEdit* txtAdvice = nullptr;

    // Probes every port again and shows what it found; the selection stays.
    void RefreshPorts();

private:
    void onOk();

    AppContext& context_;
    Probe probe_;
    std::array<PortFacts, 20> facts_{};
};

}  // namespace radiocps
