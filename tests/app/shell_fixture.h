#pragma once
// A main window over a scratch program folder, with a scripted prompter, a scripted
// transfer and a launcher that only records which window it was asked to open.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor_launcher.h"
#include "app/main_form.h"
#include "app/radio_transfer.h"
#include "app/startup.h"
#include "app/tool_pack.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps::testing {

class ScriptedTransfer : public RadioTransfer {
public:
    struct Run {
        int direction, stepData, stepExit;
        bool readingFlag;  // ReadingInProgress while the window was up
    };
    std::vector<CloneListener*> listeners;
    std::vector<Run> runs;
    bool completes = true;                 // raise CloneExit, as a finished transfer does
    // e.g. blocks arriving from the radio into the transfer's image
    std::function<void(MemoryImage&)> duringTransfer;
    const BandState* bands = nullptr;

    void addListener(CloneListener* l) override { listeners.push_back(l); }
    void removeListener(CloneListener* l) override { std::erase(listeners, l); }
    void runModal(int direction, int stepData, int stepExit, const void* startedBy,
                  MemoryImage& image) override {
        runs.push_back({direction, stepData, stepExit, bands && bands->ReadingInProgress});
        if (duringTransfer) duringTransfer(image);
        if (!completes) return;
        CloneTransfer t{runs.size(), startedBy, direction, stepData, stepExit, &image};
        for (CloneListener* l : listeners) l->CloneExit(direction, t);
    }
};

class RecordingLauncher : public EditorLauncher {
public:
    RecordingLauncher(AppContext& c, std::vector<std::string>& opened)
        : EditorLauncher(c, nullptr), opened_(opened) {}
    void OptionalFeatures() override { opened_.push_back("OptionalFeatures"); }
    void Dtmf() override { opened_.push_back("Dtmf"); }
    void Fsk() override { opened_.push_back("Fsk"); }
    void TwoTone() override { opened_.push_back("TwoTone"); }
    void FiveTone() override { opened_.push_back("FiveTone"); }
    void FmRadio() override { opened_.push_back("FmRadio"); }
    void Am() override { opened_.push_back("Am"); }
    void RadioInformation() override { opened_.push_back("RadioInformation"); }
    void Batch() override { opened_.push_back("Batch"); }
    void ComPort() override { opened_.push_back("ComPort"); }
    void ProgrammingBench() override { opened_.push_back("ProgrammingBench"); }
    void About() override { opened_.push_back("About"); }

private:
    std::vector<std::string>& opened_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Shell {
    QTemporaryDir dir;
    std::string folder;
    AppContext context;
    ScriptedPrompter prompter;
    ScriptedTransfer transfer;
    std::vector<std::string> opened;
    std::unique_ptr<MainForm> form;

    // ini: the settings file's content; none: no settings file at all.
    explicit Shell(std::optional<std::string> ini = std::string(), bool open = true) {
        folder = QDir(dir.path()).absolutePath().toStdString() + "/";
        QFile::copy(RADIOCPS_BIN_DIR "/Default_144430.dat",
                    QString::fromStdString(folder + "Default_144430.dat"));
        if (ini) WriteWholeFile(folder + "Radio.INI", ini->empty() ? DefaultIni() : *ini);
        if (open) Open();
    }

    static std::string DefaultIni() { return ReadWholeFile(RADIOCPS_BIN_DIR "/Radio.INI"); }

    void Open() {
        StartProgram(context, folder);
        context.prompter = &prompter;
        transfer.bands = &context.bands;
        form = std::make_unique<MainForm>(context, &transfer,
                                          std::make_unique<RecordingLauncher>(context, opened));
        // A channel list's import: its preview is accepted and a header of no layout is not
        // mapped, unless a test looks at them itself.
        form->listImportWindows().preview = [](frmListImport&) { return true; };
        form->listImportWindows().mapping = [](frmListMapping&) { return false; };
    }

    void click(const char* tool) { form->ToolClicked(QString::fromLatin1(tool)); }
    QString caption(const char* band, const char* tool) const {
        return form->toolPack().caption(QString::fromLatin1(band), QString::fromLatin1(tool));
    }
    bool checked(const char* band, const char* tool) const {
        return form->toolPack().isChecked(QString::fromLatin1(band), QString::fromLatin1(tool));
    }
    std::string title() const { return form->windowTitle().toStdString(); }
    // An edit somewhere in the image, as an editor dialog's OK would make.
    void touchImage() { context.image.set(0x1F00, std::uint8_t(context.image.at(0x1F00) + 1)); }
    std::string path(const std::string& name) const { return folder + name; }
};

}  // namespace radiocps::testing
