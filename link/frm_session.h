#pragma once
// The progress window of a session with the radio: what the session is doing now ("Backing
// up the radio", "Writing", "Verifying"), a progress bar for the current transfer and Cancel.
// Shown modally until the session has finished.

#include <QDialog>

#include "link/session_runner.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace radiocps {

class frmSession : public QDialog {
    Q_OBJECT
public:
    frmSession(const AppContext& context, SessionRunner& runner, QWidget* parent = nullptr);

    // Starts the session and shows the window until it has finished.
    void runModal();

    QLabel* lblPhase = nullptr;
    QProgressBar* Prg1 = nullptr;
    QPushButton* cmdCancel = nullptr;

    // "Writing", ... in the context's language.
    static std::string PhaseText(const AppContext& context, SessionStep step);

public slots:
    void done(int result) override;

private:
    const AppContext& context_;
    SessionRunner& runner_;
};

}  // namespace radiocps
