/*
 * Edits the tone settings and two lists, encode and decode, on a working copy, values_, that
 * reaches the image only on OK. Both lists use the same code: an index, 0 or 1, picks the grid,
 * its editor, its column widths and the model's rules. Cell edits enter values_ through each
 * grid's commit handler, and the combo boxes are read in store(). An edit left open is committed
 * when the tab changes or OK is pressed, and a refusal stops either step.
 */
#include "editors/signalling/frm_two_tone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/editor_grid.h"
#include "editors/signalling/signalling_captions.h"
#include "editors/signalling/signalling_widgets.h"

namespace radiocps::signalling {

namespace {
// In twips, one set per list for columns 1-3. The number column adds 590, giving minimum widths of
// 5230 for the first grid and 5210 for the second.
constexpr int kColumnWidths[2][3] = {{1550, 1550, 1540}, {1540, 1540, 1540}};
}  // namespace

Frm2Tone::Frm2Tone(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    const int lang = context_.lang();
    setObjectName("Frm2Tone");
    setWindowTitle(Pick(lang, "2-Tone", "两音"));

    auto* form = new QGridLayout;
    for (int k = 0; k < kTwoToneListCount; ++k) {
        auto* label = new QLabel(QString::fromStdString(kTwoToneListCaptions[k].in(lang)), this);
        label->setObjectName(QString("Lbl2T(%1)").arg(k));
        lists_[k] = MakeList(TwoToneListEntries(k, lang), QString("Cbo2Tone(%1)").arg(k), this);
        label->setBuddy(lists_[k]);
        // Two columns of three settings.
        form->addWidget(label, k % 3, (k / 3) * 2);
        // For k = 4 the label lands in row 1, column 2, and its list beside it in column 3.
        form->addWidget(lists_[k], k % 3, (k / 3) * 2 + 1);
    }
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Tab2T");
    for (int which = 0; which < 2; ++which) {
        // Created without a parent; addTab() below hands it over to the tab widget, which then
        // owns it.
        grids_[which] = new EditorGrid;
        grids_[which]->setObjectName(QString("GridData(%1)").arg(which));
        cellEditors_[which] = MakeCellEditor("TxtInput", grids_[which]);
        cellEditors_[which]->setMaxLength(kTwoToneEditorMaxLength);
        buildGrid(which);
        tabs_->addTab(grids_[which], QString::fromStdString(kTwoToneGridCaptions[which].in(lang)));
    }
    // Switching tabs commits an edit left open on the other grid; a refused one keeps its tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // shownTab_ is updated before the commit because setCurrentIndex() re-enters this handler.
        // Going from tab 0 to 1 with a refused edit sets it to 1; the nested call then finds 1 as
        // the tab being left, with no edit open there, and sets it back to 0. The connection is
        // made after both tabs exist, so adding them does not run this code.
        const int left = shownTab_;
        shownTab_ = index;
        if (left != index && grids_[left]->isEditing() && !grids_[left]->commitEdit())
            tabs_->setCurrentIndex(left);
    });

    const DialogButtons buttons =
        MakeDialogButtons(this, Pick(lang, "&OK", "确定(&O)"), Pick(lang, "&Cancel", "取消(&C)"));
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // Both grids are asked, and a refusal in either one returns before anything is stored.
        for (EditorGrid* g : grids_)
            if (g->isEditing() && !g->commitEdit()) return;
        store();
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(tabs_, 1);
    main->addLayout(row);

    load();
}

// Called once per grid, after its editor exists. The handlers capture the index by value, so each
// grid stays tied to its own list after this call ends.
void Frm2Tone::buildGrid(int which) {
    EditorGrid* g = grids_[which];
    const int lang = context_.lang();
    g->setRows(kTwoToneRows + 1);
    g->setCols(4);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setColWidth(0, 590);
    int width = 590;
    for (int c = 1; c <= 3; ++c) {
        g->setColWidth(c, kColumnWidths[which][c - 1]);
        width += kColumnWidths[which][c - 1];
    }
    for (int c = 0; c <= 3; ++c) g->setColAlignment(c, Qt::AlignCenter);
    g->setVerticalScrollBarOnly(true);
    g->setEscPolicy(EscPolicy::StayOpen);
    g->setEditorInset(1);
    g->setMinimumWidth(g->twipsToPixels(width) +
                       g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);
    // Tall enough for nine rows of 300 twips, the caption row included; further rows are reached
    // by scrolling.
    g->setMinimumHeight(g->twipsToPixels(300) * 9);

    for (int c = 1; c <= 3; ++c)
        g->setTextMatrix(0, c,
                         QString::fromStdString(kTwoToneColumnCaptions[which][c - 1].in(lang)));
    for (int r = 1; r <= kTwoToneRows; ++r) g->setTextMatrix(r, 0, QString::number(r));

    // Which keys are allowed depends on both the list and the column. Non-ASCII input is refused
    // before the cast to char could shorten it to some valid key, and refusal is a null QChar.
    g->setCharFilter([which](QChar c, const GridEdit& e, const QLineEdit&) -> std::optional<QChar> {
        if (c.unicode() > 0x7F) return QChar();
        std::optional<char> kept = TwoToneKey(which, e.col, char(c.unicode()));
        return kept ? std::optional<QChar>(QChar(*kept)) : QChar();
    });
    // The text is filtered by the rules of its column before the model sees it. After a refusal
    // the row is not redrawn. After success all three columns are, and the cell shows the model's
    // wording, which may differ from what was typed.
    g->setCommitHandler([this, which](const GridEdit& e, const QString& text) {
        const std::string typed = FilterTwoToneText(which, e.col, ss(text));
        CommitOutcome r = CommitTwoToneCell(values_, which, e.row, e.col, typed, context_.lang());
        if (!r.accepted) return EditVerdict::reject(qs(r.message));
        showRow(which, e.row);
        return EditVerdict::accept(qs(values_.cell(which, e.row, e.col)));
    });
    g->setRejectHandler([this](const QString& message) { ShowRefusal(context_, message); });
    ConnectEditorTriggers(g, this,
                          [this, which](std::optional<QChar> typed) { openEditor(which, typed); });
}

// The model names the cell to edit, or none. If it points to another column the selection moves
// first, since beginEdit() is not told which cell to open.
void Frm2Tone::openEditor(int which, std::optional<QChar> typed) {
    EditorGrid* g = grids_[which];
    const std::optional<GridCell> cell = TwoToneEditorCell(values_, which, g->row(), g->col());
    if (!cell) return;
    if (cell->column != g->col()) g->setCol(cell->column);
    g->beginEdit(cellEditors_[which], typed);
}

void Frm2Tone::showRow(int which, int row) {
    for (int c = 1; c <= 3; ++c)
        grids_[which]->setTextMatrix(row, c, qs(values_.cell(which, row, c)));
}

// Replaces the whole working copy, then shows it. Each grid's rows are written between
// beginUpdate() and endUpdate() as one batch.
void Frm2Tone::load() {
    values_ = LoadTwoTone(context_.image);
    for (int k = 0; k < kTwoToneListCount; ++k) lists_[k]->setCurrentIndex(values_.lists[k]);
    for (int which = 0; which < 2; ++which) {
        grids_[which]->beginUpdate();
        for (int r = 1; r <= kTwoToneRows; ++r) showRow(which, r);
        grids_[which]->endUpdate();
    }
}

// Expects the grid edits to be in values_ already and adds only the list choices before writing
// everything to the image.
void Frm2Tone::store() {
    for (int k = 0; k < kTwoToneListCount; ++k) values_.lists[k] = lists_[k]->currentIndex();
    StoreTwoTone(context_.image, values_);
}

}  // namespace radiocps::signalling
