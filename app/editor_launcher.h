#pragma once
// Opens the windows the main window's tools and tree nodes name, each modal over the main
// window. One function per window, so a window plugs in with a one-line change here; a
// window that is not part of the program yet opens nothing.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/app_context.h"

namespace radiocps {

class frmClone;
class FrmBatch;

class EditorLauncher {
public:
    EditorLauncher(AppContext& context, QWidget* parent) : context_(context), parent_(parent) {}
    virtual ~EditorLauncher() = default;

    // The transfer window the radio information window reads the identity with.
    void setCloneWindow(frmClone* window) { clone_ = window; }
    // What the batch dialog calls after generating channels.
    void setRefreshData(std::function<void()> refresh) { refreshData_ = std::move(refresh); }
    // The main window's door for a change of the image: what a dialog's OK stored, and the
    // reload of the views after it, are one undo step. Without one, the step is only the
    // dialog's own.
    using ChangeHandler =
        std::function<void(const EditLabel& label, const std::function<void()>& change)>;
    void setChangeHandler(ChangeHandler handler) { changeHandler_ = std::move(handler); }

    virtual void OptionalFeatures();  // miCommonSet, Item2
    virtual void Dtmf();              // miDTMF, Item3
    virtual void Fsk();               // miMSK, Item4
    virtual void TwoTone();           // mi2Tone, Item5
    virtual void FiveTone();          // mi5Tone, Item6
    virtual void FmRadio();           // miRadio, Item7
    virtual void Am();                // miAM, Item9
    virtual void RadioInformation();  // miMessage, Item8
    virtual void Batch();             // miBatch
    virtual void ComPort();           // miComPort
    virtual void ProgrammingBench();  // miBench
    virtual void About();             // miAbout

protected:
    // Runs a dialog that stores into the image on OK as one undo step.
    void recorded(const EditLabel& label, const std::function<void()>& runDialog);

    AppContext& context_;
    QWidget* parent_;
    frmClone* clone_ = nullptr;
    std::function<void()> refreshData_;
    ChangeHandler changeHandler_;
    // The batch dialog stays loaded between openings until its close box unloads it.
    QPointer<FrmBatch> batch_;
};

}  // namespace radiocps
