// The transfer window driving the engine with real timers against a fake radio.
#include "link/frm_clone.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/app_context.h"
#include "tests/support/fake_radio.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::Bytes;
using testing::FakeRadio;
using testing::FakeSerialLink;

// The form owns the fake link and link is a plain pointer to it, valid as long as the form lives.
// The form is declared after the context, prompter and radio it works with, so it is destroyed
// before them.
struct Window {
    AppContext context;
    testing::ScriptedPrompter prompter;
    FakeSerialLink* link = nullptr;
    FakeRadio radio;
    std::unique_ptr<frmClone> form;
    bool answering = true;

    Window() {
        context.prompter = &prompter;
        // Starting from a copy of the radio's memory gives both sides the same band limits, so the
        // model check passes.
        context.image = radio.memory;
        context.bands.BandType = kBandBoth;
        auto fake = std::make_unique<FakeSerialLink>();
        // The pointer has to be taken before the link is moved into the form.
        link = fake.get();
        // Replies come back through the event loop, as a port's ready-read signal does.
        link->onSend = [this](const Bytes& frame) {
            radio.hear(frame);
            Bytes all;
            for (const Bytes& chunk : radio.pending)
                all.insert(all.end(), chunk.begin(), chunk.end());
            radio.pending.clear();
            // The chunks were joined above, so a reply arrives in one piece. It is captured by
            // value because the local vector is gone when the timer fires. With answering off the
            // radio still hears the frame, but nothing comes back.
            if (answering) QTimer::singleShot(0, [this, all] { link->receive(all, true); });
        };
        form = std::make_unique<frmClone>(context, std::move(fake));
        form->engine().portDevice = "/dev/fake";
    }
    void range(int direction, int first, int last) {
        form->engine().CloneDirection = direction;
        form->engine().stepData = std::int16_t(first);
        form->engine().stepExit = std::int16_t(last);
    }
};

TEST(FrmClone, RunsATransferModallyAndCloses) {
    Window w;
    w.context.settings.Lang = 1;
    w.range(kCloneWrite, 0, 383);
    QString caption;
    // runModal blocks until the window closes, so the check is queued beforehand and runs inside
    // its event loop, while the transfer is still going on.
    QTimer::singleShot(0, [&] { caption = w.form->windowTitle(); });
    EXPECT_EQ(w.form->runModal(), CloneOutcome::Completed);
    EXPECT_EQ(caption, QString::fromUtf8("写入中..."));
    EXPECT_EQ(w.form->Command2->text(), QString::fromUtf8("取消(&C)"));
    EXPECT_EQ(w.form->Prg1->value(), 100);
    EXPECT_FALSE(w.form->isVisible());
    // A timer left running would go on ticking the engine behind a closed window.
    EXPECT_FALSE(w.form->timers().tmrSend.isActive() || w.form->timers().TmrReceive.isActive());
}

TEST(FrmClone, CancelButtonEndsTheTransferWithoutEvent) {
    Window w;
    w.answering = false;
    w.range(kCloneRead, 0, 383);
    // With no replies the engine is still waiting for its handshake after 50 ms, so the click
    // meets a transfer in progress. The empty message list below confirms that no time-out prompt
    // came first.
    QTimer::singleShot(50, [&] { QTest::mouseClick(w.form->Command2, Qt::LeftButton); });
    EXPECT_EQ(w.form->runModal(), CloneOutcome::Cancelled);
    EXPECT_FALSE(w.form->engine().flagComplete);
    EXPECT_FALSE(w.link->isOpen());
    EXPECT_TRUE(w.prompter.messages.empty());
}

// The window's status line says what it does as it starts and how the transfer ended, in the
// language in force: a label's new text is what a screen reader is told (the accessibility
// test hears it through the desktop's bus).
TEST(FrmClone, StatusLineSaysThePhaseAndHowItEnded) {
    {
        Window w;
        w.range(kCloneRead, 334, 335);
        QString during;
        // Read in the event loop at the start, because by the time runModal returns the label
        // already holds the closing text.
        QTimer::singleShot(0, [&] { during = w.form->lblStatus->text(); });
        EXPECT_EQ(w.form->runModal(), CloneOutcome::Completed);
        EXPECT_EQ(during, "Reading...");
        EXPECT_EQ(w.form->lblStatus->text(), "Reading Complete!");
    }
    {
        Window w;
        w.context.settings.Lang = 1;
        w.answering = false;
        w.range(kCloneRead, 0, 383);
        QTimer::singleShot(50, [&] { QTest::mouseClick(w.form->Command2, Qt::LeftButton); });
        EXPECT_EQ(w.form->runModal(), CloneOutcome::Cancelled);
        EXPECT_EQ(w.form->lblStatus->text(), QString::fromUtf8("已取消"));
    }
}

TEST(FrmClone, TraceModeKeepsTheWindowOpenWithTheTrace) {
    Window w;
    w.form->engine().flagDebug = true;
    w.range(kCloneRead, 334, 335);
    QString trace;
    bool stillOpen = false;
    // Wait for the end, then look and close.
    QTimer poll;
    // In trace mode the window does not close by itself, so runModal would never return without
    // this poll. Visibility and text are read before close(), which is what lets runModal finish.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!w.form->engine().flagComplete) return;
        poll.stop();
        stillOpen = w.form->isVisible();
        trace = w.form->Text1->toPlainText();
        w.form->close();
    });
    poll.start(5);
    EXPECT_EQ(w.form->runModal(), CloneOutcome::Completed);
    EXPECT_TRUE(stillOpen);
    // The trace must begin with the handshake frame, so the text box holds the transfer from its
    // start.
    EXPECT_TRUE(trace.startsWith("PC       : &H02 &H50"));
    EXPECT_TRUE(trace.contains("RADIO: &H06 "));
}

}  // namespace
}  // namespace radiocps
