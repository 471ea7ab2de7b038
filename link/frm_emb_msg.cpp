#include "link/frm_emb_msg.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "core/memory_layout.h"
#include "link/frm_clone.h"
#include "link/identity_model.h"

namespace radiocps {

namespace {

constexpr int kIdentityTickCountMax = 50;

}  // namespace

frmEmbMsg::frmEmbMsg(AppContext& context, frmClone& clone, QWidget* parent)
    : QDialog(parent), context_(context), clone_(clone) {
    clone_.engine().addListener(this);
    build();
}

frmEmbMsg::~frmEmbMsg() {
    CloneEngine& engine = clone_.engine();
    engine.removeListener(this);
    // A transfer of this window must not outlive the copy it works on.
    if (engine.isRunning() && engine.transfer().startedBy == this) engine.Cancel();
}

void frmEmbMsg::build() {
    setObjectName("frmEmbMsg");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QString::fromUtf8(context_.pick("Embedded Message", "嵌入信息")));

    Frame1 = new QGroupBox(this);
    auto* grid = new QGridLayout(Frame1);
    const char* labels[3][2] = {
        {"ESN", "ESN"}, {"Firmware Version", "固件版本"}, {"Hardware Version", "硬件版本"}};
    for (int i = 0; i < 3; ++i) {
        Label1[i] =
            new QLabel(QString::fromUtf8(context_.pick(labels[i][0], labels[i][1])), Frame1);
        txtMsg[i] = new QLineEdit(Frame1);
        txtMsg[i]->setObjectName(QStringLiteral("txtMsg%1").arg(i));
        txtMsg[i]->setAlignment(Qt::AlignCenter);
        txtMsg[i]->setEnabled(false);
        txtMsg[i]->setMinimumWidth(180);
        txtMsg[i]->installEventFilter(this);
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(txtMsg[i], i, 1);
    }
    // Both identity texts are 16 single-byte characters in the radio.
    for (QLineEdit* box : {txtMsg[0], txtMsg[2]}) {
        box->setMaxLength(int(kIdentityTextSize));
        connect(box, &QLineEdit::textEdited, this, [this, box] { keepPrintableAscii(box); });
    }
    Command1[0] = new QPushButton(QString::fromUtf8(context_.pick("&Write", "写入(&W)")), Frame1);
    Command1[0]->setAutoDefault(false);
    Command1[0]->hide();
    grid->addWidget(Command1[0], 0, 2, 3, 1);
    connect(Command1[0], &QPushButton::clicked, this, &frmEmbMsg::write);

    Command1[1] = new QPushButton(QString::fromUtf8(context_.pick("&Close", "退出(&C)")), this);
    Command1[1]->setAutoDefault(false);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* chord = new QShortcut(QKeySequence(kServiceModifier | kServiceKey), this);
    chord->setContext(Qt::WindowShortcut);
    connect(chord, &QShortcut::activated, this, &frmEmbMsg::unlockService);
}

bool frmEmbMsg::serviceMode() const { return !Command1[0]->isHidden(); }

void frmEmbMsg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // After the window is on screen, so that a port message appears above it.
    QTimer::singleShot(0, this, &frmEmbMsg::startRead);
}

void frmEmbMsg::startRead() {
    CloneEngine& engine = clone_.engine();
    engine.CloneDirection = kCloneRead;
    engine.stepData = layout::kEsnBlock;
    engine.stepExit = layout::kHardwareBlock;
    engine.tickCountMax = kIdentityTickCountMax;  // stays in force for later transfers
    Label2->setText("Reading ESN");
    // A copy of the program's image: the model check compares its band limits.
    identity_.bytes() = context_.image.bytes();
    clone_.Start(this, &identity_);
}

void frmEmbMsg::unlockService() {
    if (serviceMode()) return;
    for (QLineEdit* box : {txtMsg[0], txtMsg[2]}) box->setEnabled(true);
    Command1[0]->show();
    txtMsg[0]->setFocus();
}

void frmEmbMsg::write() {
    const QString esn = txtMsg[0]->text();
    const QString hardware = txtMsg[2]->text();
    identity_.bytes() = context_.image.bytes();
    StoreIdentity(identity_, esn.toLatin1().toStdString(), hardware.toLatin1().toStdString());
    context_.HardwareVersion = hardware.toStdString();
    CloneEngine& engine = clone_.engine();
    engine.CloneDirection = kCloneWrite;
    engine.stepData = layout::kEsnBlock;
    engine.stepExit = layout::kHardwareBlock;
    Label2->setText("Writing ESN");
    clone_.Start(this, &identity_);
}

void frmEmbMsg::CloneExit(int direction, const CloneTransfer& transfer) {
    if (transfer.startedBy != this) return;
    if (direction == kCloneRead) {
        Label2->clear();
        txtMsg[0]->setText(QString::fromLatin1(EsnText(identity_)));
        txtMsg[1]->setText(QString::fromStdString(context_.FirmwareVersion));
        txtMsg[2]->setText(QString::fromStdString(context_.HardwareVersion));
    } else {
        Label2->setText(QString::fromUtf8(context_.pick("Write Successful!", "写入成功！")));
    }
}

void frmEmbMsg::CloneError(const CloneTransfer& transfer) {
    if (transfer.startedBy != this) return;
    Label2->setText(QString::fromUtf8(context_.pick("Connection Fail!", "通讯出错!")));
}

void frmEmbMsg::done(int result) {
    // Closing in any way ends a running transfer (before the copy it works on goes).
    if (!clone_.engine().flagComplete) clone_.CloseForm();
    clone_.hide();
    QDialog::done(result);
}

void frmEmbMsg::keepPrintableAscii(QLineEdit* box) {
    const QString text = box->text();
    QString kept;
    int cursor = box->cursorPosition();
    for (int i = 0; i < text.size(); ++i) {
        if (IsIdentityCharacter(text[i].unicode()))
            kept += text[i];
        else if (i < box->cursorPosition())
            --cursor;
    }
    if (kept == text) return;
    box->setText(kept);
    box->setCursorPosition(std::max(cursor, 0));
}

bool frmEmbMsg::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        remembered_ = box->text();
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            box->setText(remembered_);
            box->selectAll();
            return true;  // Escape in a box restores it; it does not close the window
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace radiocps
