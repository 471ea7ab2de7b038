// radiocps: reads, edits and writes the configuration memory of the radio.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/editor_launcher.h"
#include "app/main_form.h"
#include "app/outside_files.h"
#include "app/qt_translations.h"
#include "app/radio_transfer.h"
#include "app/startup.h"
#include "core/app_context.h"
#include "link/frm_clone.h"
#include "link/standard_folders.h"
#include "widgets/accessible_names.h"
#include "widgets/qt_prompter.h"
#include "widgets/visible_style.h"

namespace {

// --help and --version are answered before any window system is asked for: they work on a
// console without a display.
bool AnswersWithoutWindow(int argc, char** argv, int& status) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("radiocps %s\n", RADIOCPS_VERSION);
            status = std::fflush(stdout) == 0 ? 0 : 73;
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "usage: radiocps [FILE.dat]\n"
                "Reads, edits and writes the configuration memory of the radio. FILE.dat is\n"
                "opened at start. Scripts use radiocps-cli; see 'man radiocps'.\n"
                "  --help, -h   this text\n"
                "  --version    the program's version\n");
            status = std::fflush(stdout) == 0 ? 0 : 73;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = 0; AnswersWithoutWindow(argc, argv, status)) return status;
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(app);
    QApplication::setApplicationName("radiocps");
    QApplication::setWindowIcon(QIcon(":/icons/radiocps.png"));
    // Every window's fields are named by their captions for screen readers as it opens.
    radiocps::a11y::NameWindowsAsShown(&app);
    // Focus, tick boxes and buttons stand out on dark and high-contrast desktops too.
    radiocps::UseVisibleStyle();

    radiocps::AppContext context;
    const std::string appFolder =
        radiocps::AppFolderOf(QCoreApplication::applicationFilePath().toStdString());
    radiocps::StartProgram(context, appFolder, radiocps::LocateStandardSettings(appFolder));
    radiocps::QtPrompter prompter(QApplication::applicationName());
    context.prompter = &prompter;
    radiocps::UseQtTranslations(context.lang());
    radiocps::ReportSettingsProblem(context);

    // One transfer window for the whole run: its timing settings carry over between transfers.
    auto* clone = new radiocps::frmClone(context);
    radiocps::CloneWindowTransfer transfer(*clone, &context);
    int result = 0;
    {
        radiocps::MainForm form(context, &transfer);
        clone->setParent(&form, clone->windowFlags());  // modal over the main window
        form.launcher().setCloneWindow(clone);
        prompter.setParentWidget(&form);
        // Without a window manager "maximised" means nothing: fill the screen anyway.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            form.resize(screen->availableGeometry().size());
        form.showMaximized();
        // "radiocps FILE.dat" opens that file; one that cannot be read leaves the default image.
        if (const std::string file = radiocps::DataFileArgument(app.arguments()); !file.empty())
            form.OpenDataFile(file);
        // For the start-up benchmark: stop once the window is up, writing nothing.
        if (qEnvironmentVariableIsSet("RADIOCPS_QUIT_WHEN_SHOWN")) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);  // after the first paint
            app.exec();
            return 0;
        }
        result = app.exec();
    }
    radiocps::ExitProgram(context);
    return result;
}
