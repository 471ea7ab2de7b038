#include "link/frm_clone.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "link/qt_serial_link.h"
#include "widgets/accessible_names.h"

namespace radiocps {

frmClone::frmClone(AppContext& context, QWidget* parent)
    : frmClone(
          context,
          [&context] {
              auto link = std::make_unique<QtSerialLink>();
              link->setLanguage([&context] { return context.lang(); });
              return link;
          }(),
          parent) {}

frmClone::frmClone(AppContext& context, std::unique_ptr<SerialLink> link, QWidget* parent)
    : QDialog(parent), context_(context), link_(std::move(link)) {
    engine_ = std::make_unique<CloneEngine>(context_, *link_);
    driver_.drive(engine_.get());
    connect(&driver_, &CloneTimerDriver::progress, this, [this](int p) { Prg1->setValue(p); });
    connect(&driver_, &CloneTimerDriver::closed, this, &frmClone::onClosed);
    build();
}

frmClone::~frmClone() {
    driver_.drive(nullptr);
    engine_.reset();
}

void frmClone::build() {
    setObjectName("frmClone");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    Prg1 = new QProgressBar(this);
    Prg1->setObjectName("Prg1");
    Prg1->setRange(0, 100);
    Prg1->setValue(0);
    Prg1->setMinimumWidth(360);
    Command2 = new QPushButton(this);
    Command2->setObjectName("Command2");
    Command2->setAutoDefault(false);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setMinimumHeight(220);
    Text1->hide();
    layout->addWidget(lblStatus);
    layout->addWidget(Prg1);
    layout->addWidget(Command2, 0, Qt::AlignRight);
    layout->addWidget(Text1, 1);
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    applyTexts();
}

void frmClone::applyTexts() {
    setWindowTitle(QString::fromStdString(engine_->caption()));
    Command2->setText(QString::fromUtf8(context_.pick("&Cancel", "取消(&C)")));
    Prg1->setAccessibleName(QString::fromUtf8(context_.pick("Completion percentage", "完成百分比")));
    Text1->setVisible(engine_->flagDebug);
    adjustSize();
}

bool frmClone::Start(const void* startedBy, MemoryImage* image) {
    Prg1->setValue(0);
    Text1->clear();
    applyTexts();
    const bool started = engine_->Start(startedBy, image);
    if (started) a11y::Announce(lblStatus, windowTitle().trimmed());
    return started;
}

void frmClone::CloseForm() { engine_->CloseForm(); }

CloneOutcome frmClone::runModal(const void* startedBy, MemoryImage* image) {
    if (!Start(startedBy, image)) return engine_->outcome();
    if (engine_->isRunning()) exec();
    return engine_->outcome();
}

// How the transfer ended, in the words of the message that follows it.
QString frmClone::outcomeText() const {
    auto pick = [this](const char* english, const char* chinese) {
        return QString::fromUtf8(context_.pick(english, chinese));
    };
    switch (engine_->outcome()) {
        case CloneOutcome::Completed:
            return engine_->CloneDirection == kCloneWrite ? pick("Write Successful!", "写入成功！")
                                                           : pick("Reading Complete!", "读取完成!");
        case CloneOutcome::ModelMismatch:
            return QString::fromStdString(context_.text(1638));
        case CloneOutcome::BandMismatch:
            return pick("The radio's bands differ from the file's", "对讲机的频段与文件不同");
        case CloneOutcome::ConnectionFailed:
            return pick("Connection Fail!", "连接失败!");
        case CloneOutcome::PortUnavailable:
            return QString::fromStdString(context_.text(1600));
        case CloneOutcome::Cancelled:
            return pick("Cancelled", "已取消");
        case CloneOutcome::None:
            break;
    }
    return {};
}

void frmClone::onClosed(bool showTrace) {
    if (const QString result = outcomeText(); !result.isEmpty()) a11y::Announce(lblStatus, result);
    if (showTrace) {
        Text1->setPlainText(QString::fromStdString(engine_->trace()));
        Text1->show();
        return;  // the window stays open with its trace
    }
    if (isVisible()) accept();
}

void frmClone::done(int result) {
    // Closing the window in any way ends the transfer: timers stopped, port closed.
    if (engine_->isRunning()) {
        engine_->Cancel();
        a11y::Announce(lblStatus, outcomeText());
    }
    QDialog::done(result);
}

}  // namespace radiocps
