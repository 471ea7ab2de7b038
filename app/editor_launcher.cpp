#include "app/editor_launcher.h"

#include "app/frm_about.h"
#include "editors/channels/frm_batch.h"
#include "editors/settings/frm_broadcast_channels.h"
#include "editors/settings/frm_opt_features.h"
#include "editors/signalling/frm_dtmf.h"
#include "editors/signalling/frm_five_tone.h"
#include "editors/signalling/frm_msk.h"
#include "editors/signalling/frm_two_tone.h"
#include "link/frm_clone.h"
#include "link/frm_emb_msg.h"
#include "link/frm_port.h"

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
void EditorLauncher::FmRadio() {
    runModal<FrmBroadcastChannels>(context_, settings::kFmRadio, parent_);
}
void EditorLauncher::Am() {
    runModal<FrmBroadcastChannels>(context_, settings::kAmReceiver, parent_);
}
void EditorLauncher::RadioInformation() {
    if (clone_) runModal<frmEmbMsg>(context_, *clone_, parent_);
}
// The batch dialog keeps its settings between openings until its close box unloads it.
void EditorLauncher::Batch() {
    ShowBatchDialog(
        batch_, context_,
        [this] {
            if (refreshData_) refreshData_();
        },
        parent_);
}
void EditorLauncher::ComPort() { runModal<frmPort>(context_, parent_); }
void EditorLauncher::About() { runModal<frmAbout>(context_, parent_); }

}  // namespace radiocps
