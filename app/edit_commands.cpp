/*
 * Connects the Edit menu to the undo history and to the channel table's edit actions. One table
 * ties each channel tool to its action, caption and availability flag, and running, captioning and
 * enabling all loop over it. A change of the history refreshes the whole menu, while a change in
 * what the channel table can do only updates which commands are enabled. Undo and Redo store an
 * open cell edit, step the image in place and then bring the views up to date.
 */
#include "app/edit_commands.h"

#include <QAction>
#include <QKeySequence>

#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "editors/channels/channel_edit_actions.h"
#include "editors/channels/channel_edit_labels.h"
#include "editors/channels/frm_channel.h"

namespace radiocps {

using namespace channel_table;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

using Can = ChannelEditActions::Availability;
// Member pointers let one loop run any action or read its flag without a branch for each tool. The
// text is held by address, which RefreshMenu also compares to pick out the clipboard commands.
struct ChannelCommand {
    const char* tool;
    void (ChannelEditActions::*run)();
    const CommandText* text;
    bool Can::*available;
};
// Cut and Remove share the copy flag, so they are enabled exactly when Copy is.
const ChannelCommand kChannelCommands[] = {
    {"miCut", &ChannelEditActions::Cut, &kCutText, &Can::copy},
    {"miCopy", &ChannelEditActions::Copy, &kCopyText, &Can::copy},
    {"miPaste", &ChannelEditActions::Paste, &kPasteText, &Can::paste},
    {"miClearChannels", &ChannelEditActions::ClearSelected, &kClearText, &Can::clear},
    {"miInsertChannel", &ChannelEditActions::InsertChannel, &kInsertText, &Can::insert},
    {"miRemoveChannels", &ChannelEditActions::RemoveSelected, &kRemoveText, &Can::copy},
    {"miMoveUp", &ChannelEditActions::MoveUp, &kMoveUpText, &Can::moveUp},
    {"miMoveDown", &ChannelEditActions::MoveDown, &kMoveDownText, &Can::moveDown},
    {"miSortChannels", &ChannelEditActions::SortByRx, &kSortText, &Can::sort},
};

}  // namespace

EditCommands::EditCommands(AppContext& context, ToolPack& pack, FrmChannel& channels,
                           std::function<void()> commitEdit, std::function<void()> reloadViews,
                           QObject* parent)
    : QObject(parent),
      context_(context),
      pack_(pack),
      channels_(channels),
      commitEdit_(std::move(commitEdit)),
      reloadViews_(std::move(reloadViews)) {
    // The listener captures this object, while the history belongs to the context, so the
    // destructor has to take it out again.
    context_.history.setListener([this] { RefreshMenu(); });
    connect(&channels_.editActions(), &ChannelEditActions::availabilityChanged, this,
            &EditCommands::updateAvailability);
    // The menu is filled once by hand, without waiting for a first change to be reported.
    RefreshMenu();
}

EditCommands::~EditCommands() { context_.history.setListener({}); }

bool EditCommands::Run(const std::string& tool) {
    if (tool == "miUndo") {
        Undo();
        return true;
    }
    if (tool == "miRedo") {
        Redo();
        return true;
    }
    // Undo and Redo are handled above because they work on the history and have no row in this
    // table.
    for (const ChannelCommand& c : kChannelCommands)
        if (tool == c.tool) {
            (channels_.editActions().*c.run)();
            return true;
        }
    return false;
}

void EditCommands::Undo() {
    // An edit still open in the table is a change of its own: it is stored first, so Undo
    // takes back that one.
    if (commitEdit_) commitEdit_();
    // The history changes the image in place, and the views reload only if it reports that a step
    // was taken.
    if (context_.history.undo(context_.image)) showStep();
}

void EditCommands::Redo() {
    if (commitEdit_) commitEdit_();
    if (context_.history.redo(context_.image)) showStep();
}

void EditCommands::showStep() {
    // The reload comes before the selection, so that rows are selected in a table that already
    // shows the restored image.
    if (reloadViews_) reloadViews_();
    // The channels the step moved are selected where they now are, so that the next command
    // acts on them.
    channels_.editActions().selectRows(context_.history.lastPlaces());
    // The menu was told of the step before the views had the bands it restored.
    updateAvailability();
}

void EditCommands::RefreshMenu() {
    const int lang = context_.lang();
    auto caption = [&](const CommandText& text, const EditLabel* step) {
        QString s = QString::fromUtf8(Pick(lang, text.english, text.chinese));
        if (!step) return s;
        // "&Undo Channel 5 RX Freq"; a trailing "(&U)" stays at the end.
        const qsizetype accelerator = s.endsWith(QLatin1Char(')')) ? s.lastIndexOf("(&") : -1;
        const QString name = q(step->text(lang));
        // For a caption "X(&U)" and a step "Channel 5" the cut is at 1, which gives "X Channel
        // 5(&U)". Without such an ending the position is -1 and the name is appended.
        if (accelerator > 0) return s.left(accelerator) + " " + name + s.mid(accelerator);
        return s + " " + name;
    };
    // A null step means there is nothing to undo or redo: the caption then stays without a name
    // and the action is disabled.
    struct HistoryTool {
        const char* tool;
        const CommandText& text;
        const EditLabel* step;
        QList<QKeySequence> keys;
    };
    for (const HistoryTool& t :
         {HistoryTool{"miUndo", kUndoText, context_.history.undoLabel(), {QKeySequence::Undo}},
          HistoryTool{"miRedo",
                      kRedoText,
                      context_.history.redoLabel(),
                      {QKeySequence(Qt::CTRL | Qt::Key_Y),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}}) {
        QAction* action = pack_.tool(bands::kEdit, t.tool);
        // A tool the pack does not return is passed over, so a layout may leave it out.
        if (!action) continue;
        action->setText(caption(t.text, t.step));
        action->setEnabled(t.step != nullptr);
        action->setShortcuts(t.keys);
    }
    for (const ChannelCommand& c : kChannelCommands) {
        QAction* action = pack_.tool(bands::kEdit, c.tool);
        if (!action) continue;
        QString text = caption(*c.text, nullptr);
        // Text after a tab is drawn in the menu's shortcut column but binds no key, so the second
        // branch shows the keys without taking them from the focused control.
        if (c.text->keys) {
            // Clipboard keys work anywhere in the window; Delete and Alt+arrows belong to the
            // table, where the text boxes and lists keep their own meaning of them.
            if (c.text == &kCutText || c.text == &kCopyText || c.text == &kPasteText)
                action->setShortcut(QKeySequence(QString::fromUtf8(c.text->keys)));
            else
                text += QStringLiteral("\t") + QString::fromUtf8(c.text->keys);
        }
        action->setText(text);
    }
    updateAvailability();
}

void EditCommands::updateAvailability() {
    // The availability is asked for once, so all commands are set from the same state of the
    // table.
    const ChannelEditActions::Availability can = channels_.editActions().availability();
    for (const ChannelCommand& c : kChannelCommands)
        if (QAction* action = pack_.tool(bands::kEdit, c.tool))
            action->setEnabled(can.*c.available);
}

}  // namespace radiocps
