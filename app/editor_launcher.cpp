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

// A dialog that stores into the image on OK: what its OK changed is one undo step.
template <typename Dialog, typename... Args>
void runRecorded(AppContext& context, EditLabel label, Args&&... args) {
    const ImageEdit step(context, std::move(label));
    runModal<Dialog>(std::forward<Args>(args)...);
}
}  // namespace

void EditorLauncher::OptionalFeatures() {
    runRecorded<FrmOptFeatures>(context_, {"Optional Features", "可选功能"}, context_, parent_);
}
void EditorLauncher::Dtmf() {
    runRecorded<signalling::FrmDTMF>(context_, {"DTMF", "DTMF"}, context_, parent_);
}
void EditorLauncher::Fsk() {
    runRecorded<signalling::FrmMSK>(context_, {"FSK", "FSK"}, context_, parent_);
}
void EditorLauncher::TwoTone() {
    runRecorded<signalling::Frm2Tone>(context_, {"2-Tone", "两音"}, context_, parent_);
}
void EditorLauncher::FiveTone() {
    runRecorded<signalling::Frm5Tone>(context_, {"5-Tone", "五音"}, context_, parent_);
}
void EditorLauncher::FmRadio() {
    runRecorded<FrmBroadcastChannels>(context_, {"FM Radio Channels", "收音机频道"}, context_,
                                      settings::kFmRadio, parent_);
}
void EditorLauncher::Am() {
    runRecorded<FrmBroadcastChannels>(context_, {"AM Channels", "AM 频道"}, context_,
                                      settings::kAmReceiver, parent_);
}
void EditorLauncher::RadioInformation() {
    // Reading the identity stores the radio's identity blocks into the image.
    if (clone_)
        runRecorded<frmEmbMsg>(context_, {"Radio Information", "嵌入信息"}, context_, *clone_,
                               parent_);
}
// The batch dialog keeps its settings between openings until its close box unloads it. Each
// Apply is one undo step: the step open while the dialog shows is closed after each Apply's
// reload and a new one begun.
void EditorLauncher::Batch() {
    const EditLabel label{"Batch Edit", "信道批量编辑"};
    context_.history.begin(context_.image, label);
    ShowBatchDialog(
        batch_, context_,
        [this, label] {
            if (refreshData_) refreshData_();
            context_.history.end(context_.image);
            context_.history.begin(context_.image, label);
        },
        parent_);
    context_.history.end(context_.image);
}
void EditorLauncher::ComPort() { runModal<frmPort>(context_, parent_); }
void EditorLauncher::About() { runModal<frmAbout>(context_, parent_); }

}  // namespace radiocps
