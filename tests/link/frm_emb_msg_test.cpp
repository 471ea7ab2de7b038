// The radio information window and the port dialog, offscreen, against a fake radio.
#include "link/frm_emb_msg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <fstream>

#include "core/app_context.h"
#include "link/frm_clone.h"
#include "link/frm_port.h"
#include "core/ini_file.h"
#include "link/identity_model.h"
#include "link/port_names.h"
#include "tests/support/fake_radio.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::Bytes;
using testing::FakeRadio;
using testing::FakeSerialLink;

// The members are declared in dependency order: the clone form takes the context, and the window
// takes both. Members are destroyed in reverse, so the window goes first and the context it was
// built on goes last.
struct InfoWindow {
    AppContext context;
    testing::ScriptedPrompter prompter;
    FakeSerialLink* link = nullptr;
    FakeRadio radio;
    std::unique_ptr<frmClone> clone;
    std::unique_ptr<frmEmbMsg> window;

    // The context's image is copied from the radio before StoreIdentity writes to the radio's
    // memory. The edited file therefore lacks "SN-0042" and "2.5", and when a box shows them they
    // must have come over the link.
    InfoWindow() {
        context.prompter = &prompter;
        context.image = radio.memory;
        context.image.TakeSnapshot();
        context.bands.BandType = kBandBoth;
        StoreIdentity(radio.memory, "SN-0042", "2.5");
        auto fake = std::make_unique<FakeSerialLink>();
        // The raw pointer is taken before the move below hands the link over. From then on the
        // clone form's side owns it, and this pointer only observes.
        link = fake.get();
        // Replies come back through the event loop, as a port's ready-read signal does.
        link->onSend = [this](const Bytes& frame) {
            // What the radio answers collects in `pending`. The chunks are joined into one buffer
            // and the list is emptied, so the next frame does not send old replies again.
            radio.hear(frame);
            Bytes all;
            for (const Bytes& chunk : radio.pending)
                all.insert(all.end(), chunk.begin(), chunk.end());
            radio.pending.clear();
            // The buffer is captured by value because the local is gone by the time the timer
            // fires. A zero delay still runs only after the send has returned to the event loop.
            QTimer::singleShot(0, [this, all] { link->receive(all, true); });
        };
        clone = std::make_unique<frmClone>(context, std::move(fake));
        // The engine is set up before the window is shown, because showing the window is what
        // starts a transfer.
        clone->engine().portDevice = "/dev/fake";
        clone->engine().recvInterval = 1;
        window = std::make_unique<frmEmbMsg>(context, *clone);
    }
    // Shows the window and waits for its transfer to end.
    void open() {
        window->show();
        settle();
    }
    // The first wait gives the event loop a turn, so that a transfer queued by showing or clicking
    // can start before isRunning() is asked. The loop gives up after 2000 waits of 1 ms without
    // reporting it, so a hung transfer shows up in the checks that follow.
    void settle() {
        QTest::qWait(1);
        for (int i = 0; i < 2000 && clone->engine().isRunning(); ++i) QTest::qWait(1);
    }
    void chord() {
        QTest::keyClick(window.get(), frmEmbMsg::kServiceKey, frmEmbMsg::kServiceModifier);
    }
};

// The first and third boxes must show the two strings the fixture stored in the radio, while the
// middle one shows a version the fixture does not store. The transfer runs on the clone form's
// engine although that form stays hidden.
TEST(FrmEmbMsg, OpeningReadsTheIdentity) {
    InfoWindow w;
    w.open();
    EXPECT_EQ(w.window->txtMsg[0]->text(), "SN-0042");
    EXPECT_EQ(w.window->txtMsg[1]->text(), "1.23");
    EXPECT_EQ(w.window->txtMsg[2]->text(), "2.5");
    EXPECT_TRUE(w.window->Label2->text().isEmpty());
    EXPECT_EQ(w.clone->engine().tickCountMax, 50);
    EXPECT_FALSE(w.window->serviceMode());
    EXPECT_FALSE(w.window->txtMsg[0]->isEnabled());
    EXPECT_FALSE(w.clone->isVisible());
}

// The identity travels through the window's own copy: the user's file, snapshot included,
// stays exactly as it was after looking at a radio and after writing its identity.
TEST(FrmEmbMsg, IdentityTransfersLeaveTheEditedImageAlone) {
    InfoWindow w;
    w.context.image.set(0x0100, 0x5A);  // an unsaved edit
    // The copy is taken after the edit and holds both the bytes and the snapshot. A transfer that
    // loaded into the image, or took a new snapshot over the unsaved edit, would differ from it.
    const MemoryImage before = w.context.image;
    w.open();
    ASSERT_EQ(w.window->txtMsg[0]->text(), "SN-0042");
    w.chord();
    w.window->txtMsg[0]->setText("NEW-1");
    QTest::mouseClick(w.window->Command1[0], Qt::LeftButton);
    w.settle();
    // This proves the write reached the radio. Without it, the unchanged image below could simply
    // mean that nothing was transferred.
    ASSERT_EQ(EsnText(w.radio.memory), "NEW-1");
    EXPECT_TRUE(w.context.image.bytes() == before.bytes());
    EXPECT_TRUE(w.context.image.shadow() == before.shadow());
}

TEST(FrmEmbMsg, ServiceChordUnlocksTheIdentityWrite) {
    InfoWindow w;
    w.open();
    w.chord();
    ASSERT_TRUE(w.window->serviceMode());
    EXPECT_TRUE(w.window->txtMsg[0]->isEnabled());
    EXPECT_TRUE(w.window->txtMsg[2]->isEnabled());
    EXPECT_FALSE(w.window->txtMsg[1]->isEnabled());  // firmware is never editable

    // Only printable ASCII is taken; other characters are dropped as typed.
    QLineEdit* esn = w.window->txtMsg[0];
    esn->setFocus();
    // With the old text selected, the first accepted character replaces "SN-0042" instead of being
    // added to it.
    esn->selectAll();
    // Each event carries its character as text, so characters without a key code reach the box
    // too. Twelve are sent and two fall outside ASCII, which leaves the ten of "ABCD-12345".
    for (QChar c : QString::fromUtf8("AB\u00e9\u4e2dCD-12345")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(esn, &press);
    }
    EXPECT_EQ(esn->text(), "ABCD-12345");
    w.window->txtMsg[2]->setText("HW9");

    QTest::mouseClick(w.window->Command1[0], Qt::LeftButton);
    w.settle();
    EXPECT_EQ(w.window->Label2->text(), "Write Successful!");
    EXPECT_EQ(EsnText(w.radio.memory), "ABCD-12345");
    // Ten characters fill 0x14E0 to 0x14E9, and the rest of the sixteen bytes must be 0xFF. In the
    // same way "HW9" takes 0x14F0 to 0x14F2, so 0x14F3 is the first filler byte.
    for (int i = 10; i < 16; ++i) EXPECT_EQ(w.radio.memory.at(0x14E0 + i), 0xFF);
    EXPECT_EQ(w.radio.memory.at(0x14F0), 'H');
    EXPECT_EQ(w.radio.memory.at(0x14F3), 0xFF);
}

TEST(FrmEmbMsg, BoxesRestoreOnEscapeAndMoveOnEnter) {
    InfoWindow w;
    w.open();
    w.chord();
    QLineEdit* esn = w.window->txtMsg[0];
    QTest::keyClicks(esn, "XYZ");
    // Escape gives back the text read from the radio, not an empty box, and must not close the
    // window as it would a plain QDialog.
    QTest::keyClick(esn, Qt::Key_Escape);
    EXPECT_EQ(esn->text(), "SN-0042");
    EXPECT_TRUE(w.window->isVisible());
    QTest::keyClick(esn, Qt::Key_Return);
    EXPECT_FALSE(esn->hasFocus());
}

TEST(FrmEmbMsg, SilentRadioShowsTheFailureInTheStatusLine) {
    InfoWindow w;
    w.radio.silent = [](int, const Bytes&) { return true; };
    w.open();
    EXPECT_EQ(w.window->Label2->text(), "Connection Fail!");
    // The whole list is compared, so the failure must be prompted exactly once.
    EXPECT_EQ(w.prompter.texts(), std::vector<std::string>{"Connection Fail!"});
    EXPECT_TRUE(w.window->txtMsg[0]->text().isEmpty());
}

TEST(FrmEmbMsg, ClosingDuringATransferEndsIt) {
    InfoWindow w;
    w.radio.silent = [](int, const Bytes&) { return true; };
    w.window->show();
    QTest::qWait(5);
    // The close only means something while a transfer is under way, so the test stops here if the
    // silent radio has already been given up.
    ASSERT_TRUE(w.clone->engine().isRunning());
    w.window->close();
    // There is no settle() before these checks: the transfer must be over and the link shut by the
    // time close() returns.
    EXPECT_FALSE(w.clone->engine().isRunning());
    EXPECT_TRUE(w.clone->engine().flagComplete);
    EXPECT_FALSE(w.link->isOpen());
}

TEST(FrmPort, EnablesOnlyPortsThatOpenAndKeepsTheChoiceOnCancel) {
    QTemporaryDir dir;
    AppContext context;
    context.AppFolder = dir.path().toStdString() + "/";
    {
        // The inner block closes the stream, so the settings are on disk before the dialog is
        // built.
        std::ofstream ini(context.settingsPath());
        ini << "[Setup]\nPort=3\n[Ports]\n1=/dev/sim-a\n3=/dev/sim-busy\n";
    }
    context.settings.Port = 3;
    bool busyFreed = false;  // the other program lets go of port 3
    // The flag is captured by reference, so changing it later changes what the next probe reports
    // without building a new dialog.
    auto probe = [&busyFreed](int port, const std::string& device) {
        PortFacts f;
        f.port = port;
        f.device = device;
        f.open = device == "/dev/sim-a" || (device == "/dev/sim-busy" && busyFreed) ? PortOpen::Ok
                 : device == "/dev/sim-busy"                                        ? PortOpen::Busy
                                             : PortOpen::Missing;
        return f;
    };

    frmPort port(context, probe);
    EXPECT_EQ(port.windowTitle(), "Port Select");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(port.optPort[i]->text(), QStringLiteral("Com %1").arg(i + 1));
        // Option i stands for port i + 1. Only port 1 has a device that the probe can open, so
        // only index 0 is enabled.
        EXPECT_EQ(port.optPort[i]->isEnabled(), i == 0) << "option " << i;
    }
    // Each tooltip shows its device as text (a name from Radio.INI is never markup).
    const auto shown = [&](int i) {
        return QTextDocumentFragment::fromHtml(port.optPort[i]->toolTip()).toPlainText();
    };
    EXPECT_EQ(shown(0), "/dev/sim-a");
    // Port 5 has no line in the settings and gets its default name. Port 20 shows that the
    // defaults change to another device series further up.
    EXPECT_EQ(shown(4), "/dev/ttyUSB4");
    EXPECT_EQ(shown(19), "/dev/ttyS7");
    EXPECT_TRUE(port.optPort[2]->isChecked());  // shown selected though disabled
    EXPECT_EQ(port.rows[2].device->text(), "/dev/sim-busy");
    EXPECT_EQ(port.rows[2].status->text(), "busy: another program has it");
    EXPECT_EQ(port.rows[4].status->text(), "missing");

    busyFreed = true;
    // Refresh has to probe again and enable port 3 without losing the selection.
    port.cmdRefresh->click();
    EXPECT_TRUE(port.optPort[2]->isEnabled());
    EXPECT_TRUE(port.optPort[2]->isChecked());
    EXPECT_EQ(port.rows[2].status->text(), "ready");
    busyFreed = false;

    port.optPort[0]->click();
    // The second button cancels, so the click on port 1 is dropped and the setting stays 3. The
    // next dialog makes the same choice with the first button and stores 1.
    port.Command1[1]->click();
    EXPECT_EQ(context.settings.Port, 3);

    frmPort again(context, probe);
    again.optPort[0]->click();
    again.Command1[0]->click();
    EXPECT_EQ(context.settings.Port, 1);

    // The dialog shows the program's icon, which its owner window carries.
    QWidget owner;
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    owner.setWindowIcon(QIcon(picture));
    frmPort owned(context, probe, &owner);
    // Equal cache keys mean the very same icon, not merely one that looks alike.
    EXPECT_EQ(owned.windowIcon().cacheKey(), owner.windowIcon().cacheKey());

    context.settings.Port = 0;
    frmPort none(context, probe);
    for (QRadioButton* option : none.optPort) EXPECT_FALSE(option->isChecked());
    // With port 0 no option is checked, and OK must then leave the setting alone rather than pick
    // a port.
    none.Command1[0]->click();
    EXPECT_EQ(context.settings.Port, 0);
}

// OK keeps the cable behind the chosen port by its stable name; the window lists every
// blocker with its fix below the ports, the status column keeping the short cause.
TEST(FrmPort, KeepsTheChosenCableAndListsTheFixes) {
    QTemporaryDir dir;
    AppContext context;
    context.AppFolder = dir.path().toStdString() + "/";
    { std::ofstream(context.settingsPath()) << "[Setup]\nPort=1\n[Ports]\n"; }
    // Port 2 opens and has a complete cable description, port 3 is held by another session, and
    // the other ports are missing.
    auto probe = [](int port, const std::string& device) {
        PortFacts f;
        f.port = port;
        f.device = device;
        f.open = PortOpen::Missing;
        if (port == 2) {
            f.open = PortOpen::Ok;
            f.cable.tty = "ttyUSB1";
            f.cable.vendorId = 0x0403;
            f.cable.productId = 0x6001;
            f.cable.serial = "A1";
            f.cable.byId = "/dev/serial/by-id/usb-FTDI_A1-if00-port0";
        }
        if (port == 3) {
            f.open = PortOpen::Busy;
            f.blockers.push_back({.kind = BlockerKind::HeldByRadiocps, .pid = 4242});
        }
        return f;
    };
    frmPort port(context, probe);
    EXPECT_EQ(port.rows[2].status->text(), "busy: another program has it");
    EXPECT_TRUE(port.txtAdvice->toPlainText().contains(
        "Com 3: busy: another program has it: a radiocps session (PID 4242)"))
        << port.txtAdvice->toPlainText().toStdString();
    port.optPort[1]->click();
    port.Command1[0]->click();
    EXPECT_EQ(context.settings.Port, 2);
    EXPECT_EQ(KeptCable(2, context.settingsPath()),
              "by-id:/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    // The [Ports] section was empty, so OK writes the device name as well as the cable. Port 1,
    // which was not chosen, gets no cable.
    EXPECT_EQ(ReadSetting("Ports", "2", context.settingsPath()), "/dev/ttyUSB1");
    EXPECT_EQ(KeptCable(1, context.settingsPath()), "");
}

}  // namespace
}  // namespace radiocps
