#include "link/frm_port.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "link/port_facts.h"
#include "link/port_names.h"

namespace radiocps {

namespace {

// A tooltip of names from the settings file and the system: shown as they are, never as markup.
QString PlainToolTip(const std::string& text) {
    return QStringLiteral("<qt>") + QString::fromStdString(text).toHtmlEscaped() +
           QStringLiteral("</qt>");
}

}  // namespace

frmPort::frmPort(AppContext& context, QWidget* parent) : frmPort(context, ProbePort, parent) {}

frmPort::frmPort(AppContext& context, Probe probe, QWidget* parent)
    : QDialog(parent), context_(context), probe_(std::move(probe)) {
    setObjectName("frmPort");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QString::fromUtf8(context_.pick("Port Select", "端口选择")));
    // The program's icon, as on its other windows.
    setWindowIcon(parent ? parent->window()->windowIcon() : QApplication::windowIcon());

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    const std::vector<std::string> headers = PortTableHeaders(context_.lang());
    for (std::size_t c = 0; c < headers.size(); ++c) {
        auto* title = new QLabel(
            QStringLiteral("<b>%1</b>").arg(QString::fromStdString(headers[c]).toHtmlEscaped()),
            this);
        grid->addWidget(title, 0, int(c));
    }
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < kLastPort; ++i) {
        auto* option = new QRadioButton(QStringLiteral("Com %1").arg(i + 1), this);
        option->setObjectName(QStringLiteral("optPort%1").arg(i));
        group->addButton(option, i);
        optPort[std::size_t(i)] = option;
        RowLabels& row = rows[std::size_t(i)];
        row.device = new QLabel(this);
        row.cable = new QLabel(this);
        row.system = new QLabel(this);
        row.status = new QLabel(this);
        // Device names and what an adapter says of itself are text, never markup.
        for (QLabel* label : {row.device, row.cable, row.system, row.status})
            label->setTextFormat(Qt::PlainText);
        grid->addWidget(option, i + 1, 0);
        grid->addWidget(row.device, i + 1, 1);
        grid->addWidget(row.cable, i + 1, 2);
        grid->addWidget(row.system, i + 1, 3);
        grid->addWidget(row.status, i + 1, 4);
    }
    txtAdvice = new QPlainTextEdit(this);
    txtAdvice->setObjectName("txtAdvice");
    txtAdvice->setReadOnly(true);
    txtAdvice->setAccessibleName(QString::fromUtf8(context_.pick("Advice", "建议")));
    txtAdvice->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A few lines high, so that the window fits a screen however much there is to say.
    txtAdvice->setFixedHeight(txtAdvice->fontMetrics().lineSpacing() * 9 + 12);
    RefreshPorts();
    const int current = context_.settings.Port;
    if (current >= kFirstPort && current <= kLastPort)
        optPort[std::size_t(current - 1)]->setChecked(true);

    cmdRefresh = new QPushButton(QString::fromUtf8(context_.pick("&Refresh", "刷新(&R)")), this);
    cmdRefresh->setObjectName("cmdRefresh");
    cmdRefresh->setAutoDefault(false);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmPort::RefreshPorts);
    Command1[0] = new QPushButton(QString::fromUtf8(context_.pick("&OK", "确定(&O)")), this);
    Command1[1] = new QPushButton(QString::fromUtf8(context_.pick("&Cancel", "取消(&C)")), this);
    Command1[0]->setDefault(true);
    connect(Command1[0], &QPushButton::clicked, this, &frmPort::onOk);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(txtAdvice);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void frmPort::RefreshPorts() {
    const std::string ini = context_.settingsPath();
    QStringList advice;
    for (int i = 0; i < kLastPort; ++i) {
        const int port = i + 1;
        const std::string device = PortDevice(port, ini);
        // Every port is opened and closed once.
        PortFacts& facts = facts_[std::size_t(i)];
        facts = probe_(port, device);
        NoteKeptCable(facts, KeptCable(port, ini));
        const PortRow row = DescribePort(facts, context_.lang());
        // A missing port's cable list is the same for all of them: said for the chosen port.
        if (facts.open != PortOpen::Missing || port == context_.settings.Port)
            for (const std::string& line : row.advice)
                advice << QStringLiteral("Com %1: %2").arg(port).arg(QString::fromStdString(line));
        QRadioButton* option = optPort[std::size_t(i)];
        option->setToolTip(PlainToolTip(device));
        option->setEnabled(row.usable);
        RowLabels& labels = rows[std::size_t(i)];
        labels.device->setText(QString::fromStdString(row.device));
        labels.cable->setText(row.cable ? QString::fromUtf8("\u25CF") : QString());
        labels.cable->setToolTip(
            row.cable ? QString::fromUtf8(context_.pick("cable present", "已连接电缆"))
                      : QString());
        labels.system->setText(QString::fromStdString(row.system));
        // The short cause here; the whole wording with its fix below the list.
        labels.status->setText(QString::fromStdString(row.cause));
        labels.status->setToolTip(PlainToolTip(row.status));
        QFont font = option->font();
        font.setBold(row.cable);
        option->setFont(font);
        labels.status->setEnabled(row.usable);
    }
    txtAdvice->setPlainText(advice.join('\n'));
    txtAdvice->setVisible(!advice.isEmpty());
}

void frmPort::onOk() {
    for (std::size_t i = 0; i < optPort.size(); ++i) {
        if (optPort[i]->isChecked()) {
            context_.settings.Port = std::uint8_t(i + 1);
            // The cable behind the chosen port is the one it keeps.
            const PortFacts& facts = facts_[i];
            const std::string identity = IdentityToKeep(facts.cable, facts.keptCable);
            // Settings that are not written back (an installed default) keep nothing.
            if (!identity.empty() && facts.open != PortOpen::Missing && context_.Location.writable)
                KeepPortCable(int(i) + 1, facts.device, identity, context_.settingsPath());
            break;
        }
    }
    accept();
}

}  // namespace radiocps
