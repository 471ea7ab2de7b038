#pragma once
// The radio information window: reads the radio's ESN, firmware and hardware versions when it
// opens (the transfer window stays hidden) and reports progress in its status line. The service
// chord Ctrl+E unlocks the ESN and hardware boxes and the Write button, which stores both texts
// into the identity blocks and writes them to the radio. The identity travels through the
// window's own copy of the image: looking at a radio never changes the user's file.

#include <QDialog>
#include <QString>
#include <array>

#include "core/memory_image.h"
#include "link/clone_engine.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace radiocps {

struct AppContext;
class frmClone;

class frmEmbMsg : public QDialog, public CloneListener {
    Q_OBJECT
public:
    static constexpr int kServiceKey = Qt::Key_E;
    static constexpr Qt::KeyboardModifier kServiceModifier = Qt::ControlModifier;

    frmEmbMsg(AppContext& context, frmClone& clone, QWidget* parent = nullptr);
    ~frmEmbMsg() override;

    bool serviceMode() const;

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 3> Label1{};
    std::array<QLineEdit*, 3> txtMsg{};      // ESN, firmware, hardware
    std::array<QPushButton*, 2> Command1{};  // Write, Close
    QLabel* Label2 = nullptr;                // status line

    void CloneExit(int direction, const CloneTransfer& transfer) override;
    void CloneError(const CloneTransfer& transfer) override;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void startRead();
    void unlockService();
    void write();
    void keepPrintableAscii(QLineEdit* box);

    AppContext& context_;
    frmClone& clone_;
    MemoryImage identity_;  // the image the identity blocks are read into and written from
    bool started_ = false;
    QString remembered_;  // a box's text when it received the focus
};

}  // namespace radiocps
