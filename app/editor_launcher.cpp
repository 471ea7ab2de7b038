#include "app/editor_launcher.h"

#include "app/frm_about.h"
#include "app/frm_bench.h"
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

void EditorLauncher::recorded(const EditLabel& label, const std::function<void()>& runDialog) {
    if (changeHandler_) {
        changeHandler_(label, runDialog);
        return;
    }
    const ImageEdit step(context_, label);
    runDialog();
}

void EditorLauncher::OptionalFeatures() {
    recorded({"Optional Features", "可选功能"},
             [&] { runModal<FrmOptFeatures>(context_, parent_); });
}
void EditorLauncher::Dtmf() {
    recorded({"DTMF", "DTMF"}, [&] { runModal<signalling::FrmDTMF>(context_, parent_); });
}
void EditorLauncher::Fsk() {
    recorded({"FSK", "FSK"}, [&] { runModal<signalling::FrmMSK>(context_, parent_); });
}
void EditorLauncher::TwoTone() {
    recorded({"2-Tone", "两音"}, [&] { runModal<signalling::Frm2Tone>(context_, parent_); });
}
void EditorLauncher::FiveTone() {
    recorded({"5-Tone", "五音"}, [&] { runModal<signalling::Frm5Tone>(context_, parent_); });
}
void EditorLauncher::FmRadio() {
    recorded({"FM Radio Channels", "收音机频道"},
             [&] { runModal<FrmBroadcastChannels>(context_, settings::kFmRadio, parent_); });
}
void EditorLauncher::Am() {
    recorded({"AM Channels", "AM 频道"},
             [&] { runModal<FrmBroadcastChannels>(context_, settings::kAmReceiver, parent_); });
}
void EditorLauncher::RadioInformation() {
    // Reading the identity stores the radio's identity blocks into the image.
    if (clone_)
        recorded({"Radio Information", "嵌入信息"},
                 [&] { runModal<frmEmbMsg>(context_, *clone_, parent_); });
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
void EditorLauncher::ProgrammingBench() { runModal<frmBench>(context_, parent_); }
void EditorLauncher::About() { runModal<frmAbout>(context_, parent_); }

}  // namespace radiocps
