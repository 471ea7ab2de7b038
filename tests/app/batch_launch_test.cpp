// The batch dialog as the main window opens it: Apply redisplays the channel table, Close
// keeps the dialog and its settings, the close box unloads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/editor_launcher.h"
#include "core/codecs.h"
#include "editors/channels/frm_batch.h"

using namespace radiocps;

TEST(BatchLaunch, ApplyRefreshesAndCloseKeepsTheDialog) {
    AppContext context;
    // The order matters: the fill would wipe the band limits if it came after them, and
    // context.bands is read back from the image.
    context.image.fill({0x0000, 0x1FFF}, 0xFF);
    WriteBandLimits(LimitsForBandType(kBandVhf), context.image);
    ReadBandLimits(context.image, context.bands);
    EditorLauncher launcher(context, nullptr);
    int refreshed = 0;
    launcher.setRefreshData([&] { ++refreshed; });

    FrmBatch* first = nullptr;
    // Batch() runs the dialog modally and returns only when it is gone, so the clicks are queued
    // beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        first = qobject_cast<FrmBatch*>(QApplication::activeModalWidget());
        ASSERT_NE(first, nullptr);
        first->stepBox(1)->setText("12.5");
        first->applyButton()->click();
        first->closeButton()->click();
    });
    launcher.Batch();
    EXPECT_EQ(refreshed, 1);
    // One step of 12.5 kHz above 136 MHz: 136 + 0.0125 = 136.01250.
    EXPECT_EQ(DecodeFrequency(context.image, 1, 0), "136.01250");

    QTimer::singleShot(0, [&] {
        auto* again = qobject_cast<FrmBatch*>(QApplication::activeModalWidget());
        // The same pointer and the kept step show that Close only hid the dialog.
        EXPECT_EQ(again, first);
        if (again) {
            EXPECT_EQ(again->stepBox(1)->text(), "12.5");
            again->close();  // the close box
        }
    });
    launcher.Batch();
    // Deferred deletions wait for an event loop, and none runs between the two Batch() calls, so
    // they are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTimer::singleShot(0, [&] {
        auto* fresh = qobject_cast<FrmBatch*>(QApplication::activeModalWidget());
        ASSERT_NE(fresh, nullptr);
        // The step back at 0 tells a new dialog from the old one; the pointer could not, as a new
        // object may get the old address.
        EXPECT_EQ(fresh->stepBox(1)->text(), "0");
        fresh->close();
    });
    launcher.Batch();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
