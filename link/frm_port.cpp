#include "link/frm_port.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "link/port_names.h"
#include "link/qt_serial_link.h"

namespace radiocps {

frmPort::frmPort(AppContext& context, QWidget* parent)
    : frmPort(context, ProbeSerialDevice, parent) {}

frmPort::frmPort(AppContext& context, Probe probe, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("frmPort");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QString::fromUtf8(context_.pick("Port Select", "端口选择")));
    // The program's icon, as on its other windows.
    setWindowIcon(parent ? parent->window()->windowIcon() : QApplication::windowIcon());

    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const std::string ini = context_.settingsPath();
    for (int i = 0; i < kLastPort; ++i) {
        const int port = i + 1;
        auto* option = new QRadioButton(QStringLiteral("Com %1").arg(port), this);
        option->setObjectName(QStringLiteral("optPort%1").arg(i));
        const std::string device = PortDevice(port, ini);
        option->setToolTip(QString::fromStdString(device));
        // Every port is opened and closed once before the dialog shows.
        option->setEnabled(!probe(device).has_value());
        group->addButton(option, i);
        grid->addWidget(option, i / 5, i % 5);
        optPort[std::size_t(i)] = option;
    }
    const int current = context_.settings.Port;
    if (current >= kFirstPort && current <= kLastPort)
        optPort[std::size_t(current - 1)]->setChecked(true);

    Command1[0] = new QPushButton(QString::fromUtf8(context_.pick("&OK", "确定(&O)")), this);
    Command1[1] = new QPushButton(QString::fromUtf8(context_.pick("&Cancel", "取消(&C)")), this);
    Command1[0]->setDefault(true);
    connect(Command1[0], &QPushButton::clicked, this, &frmPort::onOk);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmPort::onOk() {
    for (std::size_t i = 0; i < optPort.size(); ++i) {
        if (optPort[i]->isChecked()) {
            context_.settings.Port = std::uint8_t(i + 1);
            break;
        }
    }
    accept();
}

}  // namespace radiocps
