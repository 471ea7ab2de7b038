#include "link/frm_session.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace radiocps {

std::string frmSession::PhaseText(const AppContext& context, SessionStep step) {
    switch (step) {
        case SessionStep::Identity:
            return context.pick("Reading the radio's identity...", "读取对讲机标识...");
        case SessionStep::Backup:
            return context.pick("Backing up the radio...", "备份对讲机...");
        case SessionStep::Read:
            return context.pick("Reading...", "读取中...");
        case SessionStep::Write:
            return context.pick("Writing...", "写入中...");
        case SessionStep::Verify:
            return context.pick("Verifying...", "校验中...");
        case SessionStep::Done:
            break;
    }
    return {};
}

frmSession::frmSession(const AppContext& context, SessionRunner& runner, QWidget* parent)
    : QDialog(parent), context_(context), runner_(runner) {
    setObjectName("frmSession");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    const bool writing = runner_.session().plan().write;
    setWindowTitle(QString::fromUtf8(writing ? context_.pick("Writing to the radio", "写入对讲机")
                                             : context_.pick("Reading the radio", "读取对讲机")));
    auto* layout = new QVBoxLayout(this);
    lblPhase = new QLabel(this);
    lblPhase->setObjectName("lblPhase");
    Prg1 = new QProgressBar(this);
    Prg1->setObjectName("Prg1");
    Prg1->setRange(0, 100);
    Prg1->setMinimumWidth(360);
    cmdCancel = new QPushButton(QString::fromUtf8(context_.pick("&Cancel", "取消(&C)")), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    layout->addWidget(lblPhase);
    layout->addWidget(Prg1);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&runner_, &SessionRunner::stepChanged, this, [this](SessionStep step) {
        lblPhase->setText(QString::fromStdString(PhaseText(context_, step)));
        Prg1->setValue(0);
    });
    connect(&runner_, &SessionRunner::progressChanged, Prg1, &QProgressBar::setValue);
    connect(&runner_, &SessionRunner::finished, this, [this] {
        if (isVisible()) accept();
    });
}

void frmSession::runModal() {
    runner_.start();
    if (!runner_.session().finished()) exec();
}

void frmSession::done(int result) {
    // Closing the window in any way ends the session: nothing more is sent.
    if (!runner_.session().finished()) runner_.cancel();
    QDialog::done(result);
}

}  // namespace radiocps
