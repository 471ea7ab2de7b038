/*
 * Runs the commands on whole channels: reads from the grid which channels are meant, edits the
 * memory image through channel_ops or channel_clipboard, and leaves the affected rows selected.
 * Each command first calls TransferFocus on the window, then takes and checks its target, and
 * hands the edit as a lambda to change(), which wraps it in one ApplyChange step. Copy does
 * without change() since it only fills the clipboard. The lists of selected channels are
 * ascending, because selectedRows sorts them, and their first and last elements decide what may
 * move.
 */
#include "editors/channels/channel_edit_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

#include "core/codecs.h"
#include "editors/channels/channel_clipboard.h"
#include "editors/channels/channel_edit_labels.h"
#include "editors/channels/channel_operations.h"
#include "editors/channels/frm_channel.h"
#include "widgets/editor_grid.h"

namespace radiocps {

using namespace channel_table;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Caps the length of the paste message: with 25 failed lines, 20 are listed and the last line says
// that there are 5 more.
constexpr std::size_t kMostFailuresListed = 20;

// Channel 0 is table row 3 and channel 199 is row 202.
int rowOfChannel(int channel) { return channel + kFirstChannelRow; }

std::vector<int> rowsOf(const std::vector<int>& channels) {
    std::vector<int> rows;
    for (int n : channels) rows.push_back(rowOfChannel(n));
    return rows;
}

// "3-5, 9".
std::string describe(const std::vector<int>& channels) {
    // Each pass takes one run of consecutive numbers: for 3, 4, 5, 9 the first pass stops at index
    // 2 and writes 3-5, the second writes 9 alone. Only neighbours are compared, so the list must
    // be ascending.
    std::string out;
    for (std::size_t k = 0; k < channels.size();) {
        std::size_t end = k;
        while (end + 1 < channels.size() && channels[end + 1] == channels[end] + 1) ++end;
        if (!out.empty()) out += ", ";
        out += std::to_string(channels[k]);
        if (end > k) out += "-" + std::to_string(channels[end]);
        k = end + 1;
    }
    return out;
}

}  // namespace

ChannelEditActions::ChannelEditActions(FrmChannel& window, AppContext& context,
                                       ChannelRecordModel& model, EditorGrid& grid)
    : QObject(&window), window_(window), context_(context), model_(model), grid_(grid) {
    grid_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = grid_.verticalHeader();
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            &ChannelEditActions::showHeaderMenu);
    // These connections belong to the selection model the grid has now. Qt gives a view a new one
    // when another model is set, so the grid must already have its model here and keep it.
    QItemSelectionModel* selection = grid_.selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &ChannelEditActions::availabilityChanged);
    // Without a selected row the commands act on the current one, so a move of the current cell
    // matters even when the selection stays the same.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            &ChannelEditActions::availabilityChanged);
    // Covers copies made in other programs too, since they decide whether Paste is offered.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &ChannelEditActions::availabilityChanged);
}

ChannelEditActions::Availability ChannelEditActions::availability() const {
    Availability can;
    const std::vector<int> channels = selectedChannels();
    can.copy = !channels.empty();
    // One programmed channel is enough to enable Clear; empty ones beside it do not block it.
    for (int n : channels)
        can.clear = can.clear || channel_ops::IsProgrammed(channel_ops::ReadSlot(context_.image, n),
                                                           context_.bands.Limits);
    can.insert = ChannelRecordModel::isChannelRow(grid_.row());
    // can.copy is tested first because front() and back() must not be called on an empty list.
    can.moveUp = can.copy && channels.front() > 0;
    can.moveDown = can.copy && channels.back() < layout::kChannelCount - 1;
    can.sort = channels.size() >= 2;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // Text of nothing but white space does not count. Our own format is only looked for, not
    // decoded, so Paste can still refuse it as damaged.
    can.paste = can.insert && mime &&
                (mime->hasFormat(channel_clipboard::kMimeType) ||
                 (mime->hasText() && !mime->text().trimmed().isEmpty()));
    return can;
}

std::vector<int> ChannelEditActions::selectedRows() const {
    std::vector<int> rows;
    // Qt reports only rows selected across all columns here, so a few selected cells do not make a
    // row. The model's rows start below the grid's fixed rows, hence the offset.
    for (const QModelIndex& i : grid_.selectionModel()->selectedRows()) {
        const int row = i.row() + grid_.fixedRows();
        if (ChannelRecordModel::isChannelRow(row)) rows.push_back(row);
    }
    // Qt promises no order for the selected rows, while the move limits, the ranges in describe
    // and the row selected after a removal rely on an ascending list.
    std::sort(rows.begin(), rows.end());
    // Also reached when the selection holds VFO rows alone: the current row then stands in if it
    // is a channel.
    if (rows.empty() && ChannelRecordModel::isChannelRow(grid_.row())) rows.push_back(grid_.row());
    return rows;
}

std::vector<int> ChannelEditActions::selectedChannels() const {
    std::vector<int> channels;
    for (int row : selectedRows()) channels.push_back(ChannelRecordModel::channelOfRow(row));
    return channels;
}

void ChannelEditActions::selectRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    // Comes before the selection below, since moving the current cell can change what is selected.
    // The column is kept.
    grid_.setCurrentCell(rows.front(), grid_.col());
    QAbstractItemModel* m = grid_.model();
    const int lastColumn = m->columnCount() - 1;
    QItemSelection selection;
    for (int row : rows) {
        // Reverses the offset added in selectedRows. The range runs from the first to the last
        // column so that selectedRows counts the row as selected.
        const int r = row - grid_.fixedRows();
        selection.select(m->index(r, 0), m->index(r, lastColumn));
    }
    grid_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

template <typename Change>
void ChannelEditActions::change(const EditLabel& label, const std::vector<int>& rowsBefore,
                                Change&& apply) {
    std::vector<int> rowsAfter;
    // The lambda refers to locals, so it has to run before ApplyChange returns. notePlaces follows
    // apply because the resulting rows are known only then; a paste passes no rowsBefore for the
    // same reason.
    window_.ApplyChange(label, [&] {
        rowsAfter = apply();
        context_.history.notePlaces(rowsBefore.empty() ? rowsAfter : rowsBefore, rowsAfter);
    });
    // Comes after the table has reloaded inside ApplyChange. An empty list makes selectRows do
    // nothing.
    selectRows(rowsAfter);
}

// --- clipboard ------------------------------------------------------------------------------

void ChannelEditActions::Copy() {
    window_.TransferFocus();
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    // The clipboard takes ownership in setMimeData, so this object is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(q(channel_clipboard::ToTsv(model_, rows)));
    mime->setData(channel_clipboard::kMimeType,
                  QByteArray::fromStdString(
                      channel_clipboard::ToOwnFormat(context_.image, selectedChannels())));
    QApplication::clipboard()->setMimeData(mime);
}

void ChannelEditActions::Cut() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    // Copy reads the image, so it must run before the channels are cleared. It lies outside the
    // change: undo brings the channels back but leaves the clipboard as it is.
    Copy();
    change(kCutLabel, rowsOf(channels), [&] {
        channel_ops::Clear(context_.image, channels);
        return rowsOf(channels);
    });
}

void ChannelEditActions::Paste() {
    window_.TransferFocus();
    // The paste starts at the current row, whatever else is selected.
    const int row = grid_.row();
    if (!ChannelRecordModel::isChannelRow(row)) {
        context_.warn(
            context_.pick("Choose a channel row to paste into.", "请选择要粘贴到的信道行。"));
        return;
    }
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) return;
    channel_clipboard::PasteResult result;
    // A copy from this table carries both forms, and the exact records win over the text. If they
    // are damaged, the text is not tried instead.
    if (mime->hasFormat(channel_clipboard::kMimeType)) {
        const auto copied = channel_clipboard::FromOwnFormat(
            mime->data(channel_clipboard::kMimeType).toStdString());
        // Checked before change() is entered, so damaged data leaves no undo step.
        if (!copied) {
            context_.warn(
                context_.pick("The channels on the clipboard are damaged; nothing was pasted.",
                              "剪贴板上的信道数据已损坏，未粘贴任何内容。"));
            return;
        }
        change(kPasteLabel, {}, [&] {
            result = channel_clipboard::PasteOwn(context_, row, *copied);
            return result.rows;
        });
    } else if (mime->hasText()) {
        change(kPasteLabel, {}, [&] {
            result = channel_clipboard::PasteTsv(model_, row, mime->text().toStdString());
            return result.rows;
        });
    } else {
        return;
    }
    if (result.failures.empty()) return;
    const std::string pasted = std::to_string(result.pasted);
    // The total is the sum of stored and failed lines: 7 stored and 2 failed read as 7 of 9.
    const std::string lines = std::to_string(result.pasted + int(result.failures.size()));
    std::string message = context_.lang() == kChinese
                              ? "已粘贴 " + lines + " 行中的 " + pasted + " 行。以下各行未粘贴："
                              : pasted + " of " + lines + " lines pasted. These lines were not:";
    for (std::size_t k = 0; k < result.failures.size() && k < kMostFailuresListed; ++k)
        message += "\n" + result.failures[k];
    if (result.failures.size() > kMostFailuresListed)
        message += std::string("\n") + context_.pick("... and ", "……另有 ") +
                   std::to_string(result.failures.size() - kMostFailuresListed) +
                   context_.pick(" more", " 行");
    context_.warn(message);
}

// --- channel operations ---------------------------------------------------------------------

void ChannelEditActions::ClearSelected() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    bool anyProgrammed = false;
    for (int n : channels)
        anyProgrammed =
            anyProgrammed || channel_ops::IsProgrammed(channel_ops::ReadSlot(context_.image, n),
                                                       context_.bands.Limits);
    // With no programmed channel selected, the command ends without a question or an undo step.
    if (!anyProgrammed) return;
    // Names the whole selection, empty channels included, since all of it is cleared.
    const std::string question = context_.pick("Clear channel ", "清除信道 ") + describe(channels) +
                                 context_.pick("?", "？");
    if (context_.ask(question, Icon::Exclamation, Buttons::OkCancel, Answer::Cancel) != Answer::Ok)
        return;
    change(kClearLabel, rowsOf(channels), [&] {
        channel_ops::Clear(context_.image, channels);
        return rowsOf(channels);
    });
}

void ChannelEditActions::InsertChannel() {
    window_.TransferFocus();
    const int row = grid_.row();
    if (!ChannelRecordModel::isChannelRow(row)) return;
    if (channel_ops::LostByInsert(context_.image, context_.bands.Limits)) {
        // Builds the number with the frequency and name in brackets; the name and its space are
        // left out when that cell is empty.
        const int last = layout::kChannelCount - 1;
        std::string what = std::to_string(last) + " (" + model_.cell(rowOfChannel(last), kRxFreq);
        if (!model_.cell(rowOfChannel(last), kChName).empty())
            what += " " + model_.cell(rowOfChannel(last), kChName);
        what += ")";
        const std::string question =
            context_.pick("Channel ", "信道 ") + what +
            context_.pick(" will be lost. Insert the empty channel anyway?",
                          " 将会丢失。仍要插入空信道吗？");
        if (context_.ask(question, Icon::Exclamation, Buttons::OkCancel, Answer::Cancel) !=
            Answer::Ok)
            return;
    }
    // Works from the current row rather than the selection, and the same row is selected
    // afterwards.
    change(kInsertLabel, {row}, [&] {
        channel_ops::InsertEmpty(context_.image, ChannelRecordModel::channelOfRow(row));
        return std::vector<int>{row};
    });
}

void ChannelEditActions::RemoveSelected() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    change(kRemoveLabel, rowsOf(channels), [&] {
        channel_ops::Remove(context_.image, channels);
        // Only the place of the first removed channel is selected: removing 5, 6 and 9 selects row
        // 8. The step still keeps rows 8, 9 and 12 as the places before the change.
        return std::vector<int>{rowOfChannel(channels.front())};
    });
}

void ChannelEditActions::MoveUp() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    // Repeats the limit from availability() because Alt+Up arrives through handleKey without that
    // check. Channel 0 in the selection blocks the whole move.
    if (channels.empty() || channels.front() == 0) return;
    // The operation returns the new channel numbers, so the selection travels with the channels
    // and the command can be repeated.
    change(kMoveUpLabel, rowsOf(channels),
           [&] { return rowsOf(channel_ops::MoveUp(context_.image, channels)); });
}

void ChannelEditActions::MoveDown() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    // Channel 199 in the selection blocks the move for the rest as well.
    if (channels.empty() || channels.back() == layout::kChannelCount - 1) return;
    change(kMoveDownLabel, rowsOf(channels),
           [&] { return rowsOf(channel_ops::MoveDown(context_.image, channels)); });
}

void ChannelEditActions::SortByRx() {
    window_.TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.size() < 2) return;
    // The same rows stay selected, although the channels in them may have changed places.
    change(kSortLabel, rowsOf(channels), [&] {
        channel_ops::SortByRx(context_.image, channels, context_.bands.Limits);
        return rowsOf(channels);
    });
}

// True means that the key was recognised, not that something changed: Alt+Up on channel 0 still
// returns true. Only Alt is tested, so Delete together with Shift or Ctrl also runs ClearSelected.
bool ChannelEditActions::handleKey(const GridKey& key) {
    const bool alt = key.modifiers & Qt::AltModifier;
    if (key.key == Qt::Key_Delete && !alt) {
        ClearSelected();
        return true;
    }
    if (alt && key.key == Qt::Key_Up) {
        MoveUp();
        return true;
    }
    if (alt && key.key == Qt::Key_Down) {
        MoveDown();
        return true;
    }
    return false;
}

// --- the row header's menu ------------------------------------------------------------------

QMenu* ChannelEditActions::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("channelRowMenu");
    // Taken once while building; the commands check their own conditions again when they run.
    const Availability can = availability();
    auto add = [&](const CommandText& text, void (ChannelEditActions::*run)(), const char* name,
                   bool enabled) {
        QString caption = QString::fromUtf8(context_.pick(text.english, text.chinese));
        // Qt shows text after a tab in the menu's shortcut column. It is display only and
        // registers no shortcut.
        if (text.keys) caption += QStringLiteral("\t") + QString::fromUtf8(text.keys);
        QAction* action = menu->addAction(caption);
        // The object name is the same in both languages, unlike the caption.
        action->setObjectName(name);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
    };
    add(kCutText, &ChannelEditActions::Cut, "cut", can.copy);
    add(kCopyText, &ChannelEditActions::Copy, "copy", can.copy);
    add(kPasteText, &ChannelEditActions::Paste, "paste", can.paste);
    add(kClearText, &ChannelEditActions::ClearSelected, "clear", can.clear);
    menu->addSeparator();
    add(kInsertText, &ChannelEditActions::InsertChannel, "insert", can.insert);
    add(kRemoveText, &ChannelEditActions::RemoveSelected, "remove", can.copy);
    add(kMoveUpText, &ChannelEditActions::MoveUp, "moveUp", can.moveUp);
    add(kMoveDownText, &ChannelEditActions::MoveDown, "moveDown", can.moveDown);
    add(kSortText, &ChannelEditActions::SortByRx, "sort", can.sort);
    return menu;
}

void ChannelEditActions::showHeaderMenu(const QPoint& position) {
    QHeaderView* header = grid_.verticalHeader();
    const int section = header->logicalIndexAt(position);
    // logicalIndexAt gives -1 for a point below the last row.
    if (section < 0) return;
    const int row = section + grid_.fixedRows();
    if (!ChannelRecordModel::isChannelRow(row)) return;  // the VFO rows take no part
    const std::vector<int> rows = selectedRows();
    // A right click on an unselected row moves the selection to it; on a selected row the whole
    // selection is kept. This must precede buildMenu, which reads the selection to enable its
    // items.
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) selectRows({row});
    QMenu* menu = buildMenu(&grid_);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(header->viewport()->mapToGlobal(position));
}

}  // namespace radiocps
