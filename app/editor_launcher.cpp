#include "app/editor_launcher.h"

#include "app/frm_about.h"
#include "editors/settings/frm_opt_features.h"
#include "editors/signalling/frm_dtmf.h"
#include "editors/signalling/frm_five_tone.h"
#include "editors/signalling/frm_msk.h"
#include "editors/signalling/frm_two_tone.h"

namespace radiocps {

namespace {
// Each opening builds the window afresh, so it loads from the image and shows the current
// language.
template <typename Dialog, typename... Args>
void runModal(Args&&... args) {
    Dialog dialog(std::forward<Args>(args)...);
    dialog.exec();
}
}  // namespace

void EditorLauncher::OptionalFeatures() { runModal<FrmOptFeatures>(context_, parent_); }
void EditorLauncher::Dtmf() { runModal<signalling::FrmDTMF>(context_, parent_); }
void EditorLauncher::Fsk() { runModal<signalling::FrmMSK>(context_, parent_); }
void EditorLauncher::TwoTone() { runModal<signalling::Frm2Tone>(context_, parent_); }
void EditorLauncher::FiveTone() { runModal<signalling::Frm5Tone>(context_, parent_); }
void EditorLauncher::FmRadio() {}
void EditorLauncher::Am() {}
void EditorLauncher::RadioInformation() {}
void EditorLauncher::Batch() {}
void EditorLauncher::ComPort() {}
void EditorLauncher::About() { runModal<frmAbout>(context_, parent_); }

}  // namespace radiocps
