/*
 * Runs the 5-Tone dialog on a working copy, values_, taken from the image when the dialog is
 * built. Grid edits reach values_ one cell at a time through the commit handler, while the combo
 * boxes above the grid are read only in store(). The model decides which cells can be edited and
 * whether a text box or a list opens there, and both editors share the one grid. OK first commits
 * an edit still open, then writes values_ to the image; leaving any other way drops the copy.
 */
#include "editors/signalling/frm_five_tone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/editor_grid.h"
#include "editors/signalling/signalling_captions.h"
#include "editors/signalling/signalling_widgets.h"

namespace radiocps::signalling {

namespace {
// In twips, row number column first. The sum, 590 + 1550 + 1550 + 1540 = 5230, also sets the
// grid's minimum width.
constexpr int kColumnWidths[4] = {590, 1550, 1550, 1540};
}  // namespace

Frm5Tone::Frm5Tone(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    const int lang = context_.lang();
    setObjectName("Frm5Tone");
    setWindowTitle(Pick(lang, "5-Tone", "五音"));

    auto* form = new QGridLayout;
    for (int k = 0; k < kFiveToneListCount; ++k) {
        auto* label = new QLabel(QString::fromStdString(kFiveToneListCaptions[k].in(lang)), this);
        label->setObjectName(QString("Lbl5T(%1)").arg(k));
        lists_[k] = MakeList(FiveToneListEntries(k, lang), QString("Cbo5T(%1)").arg(k), this);
        label->setBuddy(lists_[k]);
        form->addWidget(label, k, 0);
        form->addWidget(lists_[k], k, 1);
    }
    form->setColumnStretch(2, 1);

    grid_ = new EditorGrid(this);
    grid_->setObjectName("GridData(0)");
    textEditor_ = MakeCellEditor("TxtInput", grid_);
    listEditor_ = new QComboBox(grid_);
    listEditor_->setObjectName("CboInput");
    for (const std::string& s : FiveToneStandards()) listEditor_->addItem(qs(s));
    listEditor_->hide();
    buildGrid();

    const DialogButtons buttons =
        MakeDialogButtons(this, Pick(lang, "&OK", "确定(&O)"), Pick(lang, "&Cancel", "取消(&C)"));
    // Text in an open editor is not in values_ until commitEdit() succeeds. If it is refused, the
    // dialog stays open and the image is untouched.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (grid_->isEditing() && !grid_->commitEdit()) return;
        store();
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(grid_, 1);
    main->addLayout(row);

    // Has to come last: it fills the lists and the grid rows created above.
    load();
}

// Row 0 holds the captions and column 0 the numbers, so grid row r is entry r of the model without
// any shift.
void Frm5Tone::buildGrid() {
    const int lang = context_.lang();
    grid_->setRows(kFiveToneRows + 1);
    grid_->setCols(4);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        grid_->setColWidth(c, kColumnWidths[c]);
        grid_->setColAlignment(c, Qt::AlignCenter);
        width += kColumnWidths[c];
    }
    grid_->setVerticalScrollBarOnly(true);
    grid_->setEscPolicy(EscPolicy::StayOpen);
    grid_->setEditorInset(1);
    // Room for all four columns plus the vertical scroll bar, so that the bar does not cover the
    // last column.
    grid_->setMinimumWidth(grid_->twipsToPixels(width) +
                           grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);
    grid_->setMinimumHeight(grid_->twipsToPixels(300) * 9);
    for (int c = 1; c <= 3; ++c)
        grid_->setTextMatrix(0, c, QString::fromStdString(kFiveToneColumnCaptions[c - 1].in(lang)));
    for (int r = 1; r <= kFiveToneRows; ++r) grid_->setTextMatrix(r, 0, QString::number(r));

    // A refused key is returned as a null QChar, never as an empty optional. Codes above 0x7F are
    // turned away before the cast to char, which would otherwise fold some of them onto valid
    // keys: U+0131 would become 0x31, the digit "1".
    grid_->setCharFilter([](QChar c, const GridEdit& e, const QLineEdit&) -> std::optional<QChar> {
        if (c.unicode() > 0x7F) return QChar();
        std::optional<char> kept = FiveToneKey(e.col, char(c.unicode()));
        return kept ? std::optional<QChar>(QChar(*kept)) : QChar();
    });
    // A standard picked from the list has no refusal path. Typed text is filtered again here
    // before the model judges it. The cell then takes its text from values_, not from the editor,
    // and showRow() redraws the whole row in case the commit changed a neighbouring column.
    grid_->setCommitHandler([this](const GridEdit& e, const QString& text) {
        if (e.col == kFiveToneStandardColumn) {
            CommitFiveToneStandard(values_, e.row, ss(text));
        } else {
            CommitOutcome r = CommitFiveToneText(
                values_, e.row, e.col, FilterFiveToneText(e.col, ss(text)), context_.lang());
            if (!r.accepted) return EditVerdict::reject(qs(r.message));
        }
        showRow(e.row);
        return EditVerdict::accept(qs(values_.cell(e.row, e.col)));
    });
    grid_->setRejectHandler([this](const QString& message) { ShowRefusal(context_, message); });
    ConnectEditorTriggers(grid_, this, [this](std::optional<QChar> typed) { openEditor(typed); });
}

// The model may answer with another column than the selected one. The selection has to move there
// first, because beginEdit() is given no cell and the commit handler stores by the edit's column.
void Frm5Tone::openEditor(std::optional<QChar> typed) {
    const std::optional<FiveToneEditor> editor =
        FiveToneEditorFor(values_, grid_->row(), grid_->col());
    if (!editor) return;
    if (editor->column != grid_->col()) grid_->setCol(editor->column);
    if (editor->isList) {
        // Qt calls the filter installed last before earlier ones, so this waits until beginEdit()
        // has succeeded once. The flag keeps it to a single installation.
        if (grid_->beginEdit(listEditor_) && !listEditorHooked_) {
            // After the grid's own filter, so that Esc reaches this dialog first: in the
            // standard list Esc takes the shown standard, as Enter does.
            listEditor_->installEventFilter(this);
            listEditorHooked_ = true;
        }
        return;
    }
    // Both text columns share this editor, so the limit is set anew each time it opens.
    textEditor_->setMaxLength(int(editor->maxLength));
    // A digit key starts a new ID; on the name column it only opens the editor.
    grid_->beginEdit(textEditor_, editor->column == kFiveToneIdColumn ? typed : std::nullopt);
}

// Returning true swallows Esc. Passed on, it could reach QDialog, where Esc rejects the dialog and
// the edits in values_ would be lost.
bool Frm5Tone::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listEditor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && grid_->isEditing()) {
        grid_->commitEdit();
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Frm5Tone::showRow(int row) {
    for (int c = 1; c <= 3; ++c) grid_->setTextMatrix(row, c, qs(values_.cell(row, c)));
}

void Frm5Tone::load() {
    values_ = LoadFiveTone(context_.image);
    for (int k = 0; k < kFiveToneListCount; ++k) lists_[k]->setCurrentIndex(values_.lists[k]);
    grid_->beginUpdate();
    for (int r = 1; r <= kFiveToneRows; ++r) showRow(r);
    grid_->endUpdate();
}

// Only the lists are collected here. Grid cells are already in values_, which is why an open edit
// must be committed before this call.
void Frm5Tone::store() {
    for (int k = 0; k < kFiveToneListCount; ++k) values_.lists[k] = lists_[k]->currentIndex();
    StoreFiveTone(context_.image, values_);
}

}  // namespace radiocps::signalling
