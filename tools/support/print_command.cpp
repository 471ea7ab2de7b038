/*
 * Makes a printable channel sheet from a data file, as a PDF in a file or on standard output. The
 * arguments are parsed first, then the settings and the image fill a context, so a wrong argument
 * or an unreadable file is reported before Qt is started. The sheet is built once a GUI
 * application exists and Qt's messages are silenced. For standard output the PDF is first written
 * to a temporary folder and then copied to `out`.
 */
#include "tools/support/print_command.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "app/printing/sheet_renderer.h"
#include "core/app_context.h"
#include "core/data_file.h"
#include "tools/support/command_help.h"

namespace radiocps {

namespace {

constexpr int kExitFailure = 1;  // fonts cannot be had
constexpr int kExitNoInput = 66;
constexpr int kExitCannotCreate = 73;
constexpr int kExitUsage = 64;

struct PrintArgs {
    std::string file, output;
    int lang = kEnglish;
    printing::Paper paper = printing::Paper::A4;
};

// An empty text when the arguments make sense, else what is wrong.
std::string parse(const std::vector<std::string>& args, PrintArgs& a) {
    // A wrong value ends the scan at once with its own message. Whether the file and the output
    // were given can be judged only after the loop, since the arguments may come in any order.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "-o" || arg == "--output") && hasValue) {
            a.output = args[++i];
        } else if (arg == "--lang" && hasValue) {
            const std::string& v = args[++i];
            if (v != "en" && v != "zh") return "--lang takes en or zh";
            a.lang = v == "zh" ? kChinese : kEnglish;
        } else if (arg == "--paper" && hasValue) {
            const std::string& v = args[++i];
            if (v != "a4" && v != "letter") return "--paper takes a4 or letter";
            a.paper = v == "letter" ? printing::Paper::Letter : printing::Paper::A4;
        } else if (a.file.empty() && !arg.empty() && arg[0] != '-') {
            a.file = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (a.file.empty()) return "no data file given";
    if (a.output.empty()) return "no output file given (-o SHEET.pdf)";
    return {};
}

// Keeps Qt's diagnostics off the terminal while it lives.
class QuietQt {
public:
    // Installing a handler returns the one in force before, which the destructor puts back. The
    // lambda captures nothing, so it can serve as the plain function pointer Qt expects.
    QuietQt()
        : previous_(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                              const QString&) {})) {}
    ~QuietQt() { qInstallMessageHandler(previous_); }
    // A copy would restore the handler a second time, and the first of the two to go would end the
    // silence early.
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PrintArgs a;
    if (std::string problem = parse(args, a); !problem.empty()) {
        err << "radiocps-cli print: " << problem << "\n" << FormatCommandUsage("print");
        return kExitUsage;
    }

    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.settings = ReadSettings(context.settingsPath());
    if (context.settings.SoftName.empty()) context.settings.SoftName = "radiocps";
    // Set after ReadSettings, whose result replaces the settings as a whole; set earlier, the
    // language from the command line would be lost.
    context.settings.Lang = std::uint8_t(a.lang);
    context.tones = BuildToneTable(a.lang);
    context.CurrentFileName = a.file;
    if (auto error = ReadImageFile(a.file, context.image.bytes(), a.lang)) {
        err << "radiocps-cli print: " << a.file << ": " << *error << "\n";
        return kExitNoInput;
    }

    // Laying out text needs fonts, and fonts need a GUI application; no window is shown. Qt's
    // own remarks meanwhile (a missing runtime folder, a font cache) are not this command's:
    // it says only what it has to say.
    const QuietQt quiet;
    // Declared after `quiet` and therefore destroyed before it, so that what Qt says while the
    // application shuts down is silenced too.
    std::unique_ptr<QGuiApplication> app;
    // The application refers to these for as long as it lives, hence the static storage.
    static int appArgc = 1;
    static char appName[] = "radiocps-cli";
    static char* appArgv[] = {appName, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt reads this variable when the application is constructed, so it must be set before
        // that. The offscreen platform works without a display; a value already in the environment
        // is respected.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(appArgc, appArgv);
    } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // An application without GUI support cannot be exchanged for another while it exists, so
        // the command gives up here.
        err << "radiocps-cli print: needs a GUI application for its fonts\n";
        return kExitFailure;
    }

    const auto sheet = printing::BuildChannelSheet(
        context, QDate::currentDate().toString(Qt::ISODate).toStdString());
    // The name "-" stands for standard output; any other name is written to directly.
    if (a.output != "-") {
        if (auto error = printing::WriteSheetPdf(sheet, a.paper, a.output)) {
            err << "radiocps-cli print: " << a.output << ": " << *error << "\n";
            return kExitCannotCreate;
        }
        return 0;
    }
    // "-o -": the PDF on standard output, made in a file of its own first so that a failure
    // sends nothing half-made.
    QTemporaryDir scratch;
    // The temporary folder is removed with its contents when the function returns, on the error
    // paths too. The path is put to use only after the folder has been found valid.
    const std::string made = scratch.filePath("sheet.pdf").toStdString();
    if (!scratch.isValid()) {
        err << "radiocps-cli print: no temporary folder for the sheet\n";
        return kExitCannotCreate;
    }
    if (auto error = printing::WriteSheetPdf(sheet, a.paper, made)) {
        err << "radiocps-cli print: " << *error << "\n";
        return kExitCannotCreate;
    }
    // Binary mode keeps the bytes as they are; translating line ends would damage a PDF on systems
    // that do so.
    std::ifstream pdf(made, std::ios::binary);
    out << pdf.rdbuf();
    // Flushing first brings a failure of buffered output to light before the test below. That test
    // also covers a sheet that could not be opened, and an empty one, since inserting no
    // characters from a stream buffer marks `out` as failed.
    out.flush();
    if (!pdf || !out) {
        err << "radiocps-cli print: standard output cannot be written\n";
        return kExitCannotCreate;
    }
    return 0;
}

}  // namespace radiocps
