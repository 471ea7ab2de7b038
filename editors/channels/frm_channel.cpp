/*
 * Shows the channels in an editable grid under a band selector and hands accepted input to the
 * channel record model. A click, Enter or a typed digit settles the cell, the model says which
 * kind of editor it takes, and the grid opens that one shared widget in place. Text reaches the
 * model through the grid's commit handler, a list choice as soon as it is made; both are stored
 * under an ImageEdit and read back from the model for display. Changes beyond one cell go through
 * ApplyChange, which hands them to an installed handler or else runs them and reloads the rows
 * itself.
 */
#include "editors/channels/frm_channel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "editors/channels/channel_edit_actions.h"
#include "editors/channels/channel_edit_labels.h"
#include "editors/memory/frm_memory_map.h"
#include "widgets/editor_grid.h"

namespace radiocps {

using namespace channel_table;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kTextEditorInset = 2;  // the text box sits two pixels inside its cell
constexpr int kMessageBandChange = 1329;

// Keys that onGridKeyDown leaves unhandled, so that the grid can act on them. A key missing from
// this list is swallowed there unless it is Enter, belongs to the edit actions or types a digit or
// a point.
bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

}  // namespace

FrmChannel::FrmChannel(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), model_(context) {
    setObjectName("frmChannel");

    fraGeneral_ = new QGroupBox(this);
    fraGeneral_->setObjectName("fraGeneral");
    lblGeneral_ = new QLabel(fraGeneral_);
    lblGeneral_->setObjectName("lblGeneral(1)");
    cboGenFreq_ = new QComboBox(fraGeneral_);
    cboGenFreq_->setObjectName("cboGenFreq");
    for (const char* entry : channel_table::BandSelectorTexts()) cboGenFreq_->addItem(entry);
    cboGenFreq_->installEventFilter(this);
    auto* bandRow = new QHBoxLayout(fraGeneral_);
    bandRow->addWidget(lblGeneral_);
    bandRow->addWidget(cboGenFreq_);
    bandRow->addStretch(1);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // ReloadRows can set the selector without starting a band change. It also comes when the same
    // entry is picked again, which onBandChosen has to filter out.
    connect(cboGenFreq_, &QComboBox::activated, this, &FrmChannel::onBandChosen);

    grid_ = new EditorGrid(this);
    grid_->setObjectName("ChannelGrid");
    grid_->setRows(kRows);
    grid_->setCols(kColumns);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    for (int c = 0; c < kColumns; ++c) grid_->setColAlignment(c, Qt::AlignCenter);
    const QColor grey = EditorGrid::greyedCellColor();
    // The VFO rows have their scan and name cells greyed. The colour is set once here; the reloads
    // write cell texts and leave it alone.
    for (int row : {kVfo0Row, kVfo1Row})
        for (int c : {int(kScan), int(kChName)}) grid_->setCellBackColor(row, c, grey);
    grid_->installEventFilter(this);
    // The language is read at each call, not captured, so the names follow a language change
    // without the handler being set again.
    grid_->setRowNames([this](int row) { return q(RowName(row, context_.lang())); });

    txtMemChannel_ = new QLineEdit;
    txtMemChannel_->setObjectName("txtMemChannel");
    txtMemChannel_->setAlignment(Qt::AlignCenter);
    toneList_ = new QComboBox;
    toneList_->setObjectName("cboFeature(0)");
    valueList_ = new QComboBox;
    valueList_->setObjectName("cboFeature(1)");
    for (QWidget* w : {static_cast<QWidget*>(txtMemChannel_), static_cast<QWidget*>(toneList_),
                       static_cast<QWidget*>(valueList_)}) {
        // The grid takes each editor over when it first opens it.
        w->setParent(this);
        w->hide();
    }
    // A wheel rolled over a list in a cell would store the next entries unasked.
    toneList_->installEventFilter(this);
    valueList_->installEventFilter(this);
    fillToneList();
    connect(toneList_, &QComboBox::activated, this, [this] { onListChosen(toneList_); });
    connect(valueList_, &QComboBox::activated, this, [this] { onListChosen(valueList_); });

    // The model judges a character by the column, the length of the text so far and whether a
    // selection would be replaced. Returning nullopt refuses the character; an accepted one goes
    // in unchanged.
    grid_->setCharFilter(
        [](QChar c, const GridEdit& edit, const QLineEdit& box) -> std::optional<QChar> {
            if (ChannelRecordModel::acceptsCharacter(
                    edit.col, c.unicode(), std::size_t(box.text().size()), box.hasSelectedText()))
                return c;
            return std::nullopt;
        });
    // Stores a finished edit. The cell's editor kind picks the model call, the whole row is then
    // redrawn because one value can affect its neighbours, and the verdict carries the model's own
    // text for the cell. What the grid shows is therefore what was stored, not what was typed.
    grid_->setCommitHandler([this](const GridEdit& e, const QString& text) {
        const std::string typed = text.toStdString();
        // Has to exist before the model is called, so that the store below falls within this step;
        // it lasts until the handler returns.
        const ImageEdit step(context_, CellEditLabel(e.row, e.col));
        switch (model_.editorFor(e.row, e.col)) {
            case ChannelRecordModel::Editor::Text:
                model_.CommitText(e.row, e.col, e.oldText.toStdString(), typed);
                break;
            case ChannelRecordModel::Editor::Tone:
                model_.StoreTone(e.row, e.col, typed);
                break;
            case ChannelRecordModel::Editor::Value:
                model_.StoreChoice(e.row, e.col, typed);
                break;
            case ChannelRecordModel::Editor::None:
                break;
        }
        showRow(e.row);
        return EditVerdict::accept(q(model_.cell(e.row, e.col)));
    });
    connect(grid_, &EditorGrid::gridClick, this, [this] {
        // The model may send a click to another column of the same row, so the column has to be
        // set before openEditor reads the current cell.
        grid_->setCol(model_.clickColumn(grid_->row(), grid_->col()));
        openEditor();
    });
    connect(grid_, &EditorGrid::gridKeyDown, this, &FrmChannel::onGridKeyDown);
    // Typing is dealt with in onGridKeyDown; marking the key press as handled keeps the same key
    // from being acted on a second time.
    connect(grid_, &EditorGrid::gridKeyPress, this, [](GridKey& key) { key.handled = true; });
    connect(grid_, &EditorGrid::editFinished, this, &FrmChannel::onEditFinished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fraGeneral_);
    layout->addWidget(grid_, 1);

    // Needs the finished grid, which it takes by reference, and must exist before the first key
    // arrives, since onGridKeyDown uses the pointer without a test.
    actions_ = new ChannelEditActions(*this, context_, model_, *grid_);

    RefreshDisplay();
    RefreshData();
}

// The list row equals the index in the tone table, and the same index is kept as item data. Entry
// 0 is then shown with a text in the current language in place of the table's own; RefreshDisplay
// renews just that one entry.
void FrmChannel::fillToneList() {
    toneList_->clear();
    for (int i = 0; i < ToneTable::kSize; ++i) toneList_->addItem(q(context_.tones.entry(i)), i);
    toneList_->setItemText(0, q(context_.text(1104)));
}

void FrmChannel::RefreshDisplay() {
    fraGeneral_->setTitle(q(context_.text(1250)));
    lblGeneral_->setText(q(context_.text(1252)));
    grid_->setAccessibleName(QString::fromUtf8(context_.pick("Channels", "信道表")));
    grid_->setAccessibleDescription(QString::fromUtf8(
        context_.pick("Enter or a typed character edits the current cell, Escape puts it back",
                      "回车或直接输入即编辑当前单元格，Esc 恢复原值")));
    for (int c = 0; c < kColumns; ++c) grid_->setTextMatrix(kHeaderRow, c, q(model_.headerText(c)));
    toneList_->setItemText(0, q(context_.text(1104)));
    // Header texts change with the language, so the widths have to be worked out again.
    applyColumnWidths();
}

// The design widths, widened where this screen's font needs more room for a column's header
// and the widest text it can show (a list column also for the drop-down arrow).
void FrmChannel::applyColumnWidths() {
    const QFontMetrics metrics = grid_->fontMetrics();
    auto widthOf = [&](const std::string& text) { return metrics.horizontalAdvance(q(text)); };
    for (int c = 0; c < kColumns; ++c) {
        const int design = model_.columnWidthTwips(c);
        // A design width of 0 hides the column. It must be skipped here, because the padding added
        // below would make it visible.
        if (design == 0) {
            grid_->setColWidth(c, 0);
            continue;
        }
        int needed = widthOf(model_.headerText(c));
        // The first memory channel stands for the whole column, as the VFO rows do not offer an
        // editor in the same cells. The sample strings stand for wide content of each kind.
        switch (model_.editorFor(kFirstChannelRow, c)) {
            case ChannelRecordModel::Editor::Text:
                needed = std::max(needed, widthOf(c == kChName ? "WWWWWW" : "888.88888"));
                break;
            case ChannelRecordModel::Editor::Tone:
                needed =
                    std::max({needed, widthOf("D888N"), widthOf(context_.tones.entry(0))}) + 24;
                break;
            case ChannelRecordModel::Editor::Value:
                for (const std::string& entry : model_.choiceTexts(c))
                    needed = std::max(needed, widthOf(entry) + 24);
                // A cell can show a text that is not among the choices, so what a memory channel
                // and a VFO show now is measured too.
                for (int row : {kFirstChannelRow, kVfo0Row})
                    needed = std::max(needed, widthOf(model_.cell(row, c)));
                break;
            case ChannelRecordModel::Editor::None:
                needed = std::max({needed, widthOf("VFO0"), widthOf("199")});
                break;
        }
        needed += 12;
        // Pixels to twips, 1440 to the inch, rounded up so that no text loses a pixel: 62 pixels
        // at 100 dpi are 892.8 twips and give 893. The larger of this and the design width wins.
        const int twips = (needed * 1440 + grid_->logicalDpiX() - 1) / grid_->logicalDpiX();
        grid_->setColWidth(c, std::max(design, twips));
    }
}

// Unlike ReloadRows alone, this also moves the current cell back to the first VFO's RX frequency,
// so it suits a newly loaded image and not a refresh in the middle of work.
void FrmChannel::RefreshData() {
    ReloadRows();
    grid_->setCurrentCell(kVfo0Row, kRxFreq);
}

void FrmChannel::ReloadRows() {
    // An open editor belongs to the old rows. It is dropped before the model loads, so its text
    // cannot be stored over the new data.
    grid_->cancelEdit();
    const QSignalBlocker block(cboGenFreq_);
    // Clamped because the stored band type may lie outside the selector's entries: 7 would select
    // entry 2, and -1 entry 0. The value in the context itself is not changed.
    cboGenFreq_->setCurrentIndex(std::clamp<int>(context_.bands.BandType, 0, 2));
    model_.LoadAll();
    showAll();
}

void FrmChannel::SetCurrentCH() { model_.SetCurrentCH(); }

void FrmChannel::TransferFocus() {
    if (grid_->editor() == txtMemChannel_)
        grid_->commitEdit();
    else
        grid_->cancelEdit();  // list choices were stored when made
}

// Starts at the RX frequency and leaves the label column as it is, since an edit does not change a
// row's label; showAll writes the labels as well.
void FrmChannel::showRow(int row) {
    for (int c = kRxFreq; c < kColumns; ++c) grid_->setTextMatrix(row, c, q(model_.cell(row, c)));
}

void FrmChannel::showAll() {
    grid_->beginUpdate();
    for (int row = kVfo0Row; row < kRows; ++row)
        for (int c = kLabel; c < kColumns; ++c)
            grid_->setTextMatrix(row, c, q(model_.cell(row, c)));
    grid_->endUpdate();
}

// Opens the editor for the current cell, so callers set the column first. The inset goes before
// beginEdit because the grid is shared by text boxes, which sit inside the cell, and lists, which
// fill it.
void FrmChannel::openEditor() {
    const int row = grid_->row(), col = grid_->col();
    switch (model_.editorFor(row, col)) {
        case ChannelRecordModel::Editor::Text:
            grid_->setEditorInset(kTextEditorInset);
            grid_->beginEdit(txtMemChannel_);
            break;
        case ChannelRecordModel::Editor::Tone:
            grid_->setEditorInset(0);
            grid_->beginEdit(toneList_);
            break;
        case ChannelRecordModel::Editor::Value: {
            // One list serves all the choice columns, so it is refilled on each opening and then
            // set to the entry that matches the cell. The tone list keeps its entries from the
            // constructor.
            valueList_->clear();
            for (const std::string& entry : model_.choiceTexts(col)) valueList_->addItem(q(entry));
            valueList_->setCurrentIndex(model_.choiceIndexFor(col, model_.cell(row, col)));
            grid_->setEditorInset(0);
            grid_->beginEdit(valueList_);
            break;
        }
        case ChannelRecordModel::Editor::None:
            break;
    }
}

// The order of the tests matters: Enter edits, the edit actions get their shortcuts next,
// navigation passes to the grid, and the rest is swallowed. Letters do not open an editor here, so
// a name is edited after Enter or a click.
void FrmChannel::onGridKeyDown(GridKey& key) {
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
        key.handled = true;
        grid_->setCol(model_.clickColumn(grid_->row(), grid_->col()));
        openEditor();
        return;
    }
    if (actions_->handleKey(key)) {
        key.handled = true;
        return;
    }
    if (isNavigationKey(key.key)) return;  // moving around the table stays possible
    key.handled = true;
    QChar typed;
    // The Qt key codes for the digits are consecutive, so Key_7 minus Key_0 gives 7 and the
    // character '7'. The keypad's comma counts as the decimal point, while the comma on the main
    // keys is dropped.
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9)
        typed = QChar('0' + (key.key - Qt::Key_0));
    else if (key.key == Qt::Key_Period ||
             (key.key == Qt::Key_Comma && (key.modifiers & Qt::KeypadModifier)))
        typed = QChar('.');
    if (typed.isNull()) return;  // every other key is discarded
    // Typing may belong in another column than the current one; a negative answer means that
    // nothing in this row takes typed text. The first character is handed to beginEdit, otherwise
    // it would be lost.
    const int target = model_.typingColumn(grid_->row(), grid_->col());
    if (target < 0) return;
    grid_->setCol(target);
    grid_->setEditorInset(kTextEditorInset);
    grid_->beginEdit(txtMemChannel_, typed);
}

// Moves on to the next cell after Enter; an edit that ended in another way leaves the current cell
// where it is. A finished name leads to the RX frequency of the row the model names, other edits
// stay in their row, so that a channel can be entered from left to right.
void FrmChannel::onEditFinished(int row, int col, EditEnd how, bool) {
    if (how != EditEnd::Enter) return;
    switch (model_.editorFor(row, col)) {
        case ChannelRecordModel::Editor::Text:
            if (col == kChName)
                grid_->setCurrentCell(ChannelRecordModel::rowAfterName(row), kRxFreq);
            else
                grid_->setCurrentCell(row, ChannelRecordModel::columnAfterText(col));
            break;
        case ChannelRecordModel::Editor::Tone:
            grid_->setCurrentCell(row, model_.columnAfterTone(row, col));
            break;
        case ChannelRecordModel::Editor::Value:
            grid_->setCurrentCell(row, model_.columnAfterValue(col));
            break;
        case ChannelRecordModel::Editor::None:
            break;
    }
}

void FrmChannel::onListChosen(QComboBox* list) {
    // The edit data describes this list only while the grid has it open, so a signal at another
    // time must not store anything.
    if (grid_->editor() != list) return;
    const GridEdit& e = grid_->edit();
    const std::string chosen = list->currentText().toStdString();
    const ImageEdit step(context_, CellEditLabel(e.row, e.col));
    if (list == toneList_)
        model_.StoreTone(e.row, e.col, chosen);
    else
        model_.StoreChoice(e.row, e.col, chosen);
    // The editor stays open after a choice, so the cell beneath gets its text now. TransferFocus
    // may then cancel the edit without losing the choice.
    grid_->setTextMatrix(e.row, e.col, q(model_.cell(e.row, e.col)));
}

// A band change takes one of three ways: nothing for the same entry, new limits in the context
// alone while a read is being applied, or, once the user agrees, an erasing change of the image
// through ApplyChange.
void FrmChannel::onBandChosen(int index) {
    const int old = context_.bands.BandType;
    if (index == old || index < 0) return;
    if (context_.bands.ReadingInProgress) {
        // A read from the radio is being applied: its band block rules.
        context_.bands.BandType = std::int16_t(index);
        context_.bands.Limits = LimitsForBandType(index);
        return;
    }
    // The change erases channel data, so the user may still back out.
    if (context_.ask(context_.text(kMessageBandChange), Icon::Exclamation, Buttons::OkCancel) !=
        Answer::Ok) {
        const QSignalBlocker block(cboGenFreq_);
        // The selector already shows the new entry when the question comes up, so a refusal has to
        // put the old one back.
        cboGenFreq_->setCurrentIndex(old);
        return;
    }
    // The new limits, the default channels and the reload that empties the channels outside
    // the new bands are one step.
    ApplyChange(kBandChangeLabel, [&] {
        context_.bands.BandType = std::int16_t(index);
        context_.bands.Limits = LimitsForBandType(index);
        // The limits must reach the image as well: ApplyChange reads them back from there before
        // reloading, and would otherwise bring the old ones back into the context.
        WriteBandLimits(context_.bands.Limits, context_.image);
        ApplyBandDefaults(context_.image, index);
    });
}

void FrmChannel::ApplyChange(const EditLabel& label, const std::function<void()>& change) {
    // An installed handler takes over completely. It has to run the change and reload the views
    // itself, because nothing below is reached.
    if (changeHandler_) {
        changeHandler_(label, change);
        return;
    }
    const ImageEdit step(context_, label);
    // An empty change is allowed and amounts to a reload. The limits are read before the rows, as
    // loading tests channels against them, and the step stays open until both are done.
    if (change) change();
    ReadBandLimits(context_.image, context_.bands);
    ReloadRows();
}

// Returning true stops an event here, false lets the watched widget have it. Wheel turns over the
// two cell lists are stopped, and Enter in the band selector moves the focus on instead.
bool FrmChannel::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == toneList_ || watched == valueList_) && event->type() == QEvent::Wheel)
        return true;
    if (watched == cboGenFreq_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Typed characters would jump to a band by its first letter.
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }
    // Service gesture: Ctrl+Shift and a right click on the "CH" header cell, or from the
    // keyboard Ctrl+Shift and the keys of a right click (Shift+F10, the menu key) on the table.
    bool serviceGesture = false;
    if (watched == grid_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto mods = mouse->modifiers();
        serviceGesture = mouse->button() == Qt::RightButton && (mods & Qt::ControlModifier) &&
                         (mods & Qt::ShiftModifier) &&
                         grid_->cellRect(kHeaderRow, kLabel).contains(mouse->position().toPoint());
    } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers();
        serviceGesture = (key->key() == Qt::Key_F10 || key->key() == Qt::Key_Menu) &&
                         (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier);
    }
    if (serviceGesture) {
        // An open text edit is stored first. The map works on the image as it is when the window
        // is built, and the reload at the end would drop the unfinished text.
        TransferFocus();
        ApplyChange(kMemoryMapLabel, [this] {
            if (openMemoryMap_) {
                openMemoryMap_();
            } else {
                FrmMemoryMap map(context_, this);
                // Blocks until the window closes, which keeps whatever OK writes inside the step
                // that ApplyChange opened. The rows are reloaded after a cancel too.
                map.exec();
            }
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace radiocps
