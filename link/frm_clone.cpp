#include "link/frm_clone.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "link/qt_serial_link.h"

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
    layout->addWidget(Prg1);
    layout->addWidget(Command2, 0, Qt::AlignRight);
    layout->addWidget(Text1, 1);
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    applyTexts();
}

void frmClone::applyTexts() {
    setWindowTitle(QString::fromStdString(engine_->caption()));
    Command2->setText(QString::fromUtf8(context_.pick("&Cancel", "取消(&C)")));
    Text1->setVisible(engine_->flagDebug);
    adjustSize();
}

bool frmClone::Start(const void* startedBy, MemoryImage* image) {
    Prg1->setValue(0);
    Text1->clear();
    applyTexts();
    return engine_->Start(startedBy, image);
}

void frmClone::CloseForm() { engine_->CloseForm(); }

CloneOutcome frmClone::runModal(const void* startedBy, MemoryImage* image) {
    if (!Start(startedBy, image)) return engine_->outcome();
    if (engine_->isRunning()) exec();
    return engine_->outcome();
}

void frmClone::onClosed(bool showTrace) {
    if (showTrace) {
        Text1->setPlainText(QString::fromStdString(engine_->trace()));
        Text1->show();
        return;  // the window stays open with its trace
    }
    if (isVisible()) accept();
}

void frmClone::done(int result) {
    // Closing the window in any way ends the transfer: timers stopped, port closed.
    if (engine_->isRunning()) engine_->Cancel();
    QDialog::done(result);
}

}  // namespace radiocps
