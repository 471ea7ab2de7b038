// Every window the main window opens by name really opens, modal, and closes again.
#include "app/editor_launcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "link/frm_clone.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/fake_serial_link.h"

using namespace radiocps;
using namespace radiocps::testing;

// Calls each launcher method through a table of member pointers and checks that a modal window
// appeared and was gone when the call returned. The test relies on each call blocking until its
// window closes, so the zero timer has to be queued before the call; it fires inside the window's
// loop, notes the class name in a captured string and closes the window.
TEST(EditorLauncher, OpensEachWindowModally) {
    Shell s;
    frmClone clone(s.context, std::make_unique<FakeSerialLink>());
    QWidget owner;
    EditorLauncher launcher(s.context, &owner);
    launcher.setCloneWindow(&clone);
    struct Window {
        const char* name;
        void (EditorLauncher::*open)();
    } windows[] = {
        {"optional features", &EditorLauncher::OptionalFeatures},
        {"DTMF", &EditorLauncher::Dtmf},
        {"FSK", &EditorLauncher::Fsk},
        {"2-Tone", &EditorLauncher::TwoTone},
        {"5-Tone", &EditorLauncher::FiveTone},
        {"FM radio", &EditorLauncher::FmRadio},
        {"AM", &EditorLauncher::Am},
        {"radio information", &EditorLauncher::RadioInformation},
        {"batch", &EditorLauncher::Batch},
        {"port", &EditorLauncher::ComPort},
        {"about", &EditorLauncher::About},
    };
    for (const Window& w : windows) {
        QString seen;
        // Close the window from inside its own event loop, as a person pressing Esc would.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal window the name stays empty, so the check after the call fails with
            // the window's name and nothing dereferences a null pointer.
            if (!modal) return;
            seen = modal->metaObject()->className();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        (launcher.*w.open)();
        EXPECT_FALSE(seen.isEmpty()) << w.name << " opened no modal window";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << w.name;
    }
}
