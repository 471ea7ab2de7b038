/*
 * Builds the DTMF dialog, with lists and code boxes beside a call-list grid, and edits a copy of
 * the settings held in values_. The constructor creates the widgets and then load fills them from
 * the memory image. Grid edits enter values_ as each cell is committed, while lists and code boxes
 * are read only by store. The OK button runs store, the one place here that writes the image,
 * after closing any open cell edit.
 */
#include "editors/signalling/frm_dtmf.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/editor_grid.h"
#include "editors/signalling/signalling_captions.h"
#include "editors/signalling/signalling_widgets.h"

namespace radiocps::signalling {

namespace {
}  // namespace

FrmDTMF::FrmDTMF(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    const int lang = context_.lang();
    auto pick = [&](const Caption& c) { return QString::fromStdString(c.in(lang)); };
    setObjectName("FrmDTMF");
    setWindowTitle("DTMF");

    auto* settings = new QGroupBox(this);
    settings->setObjectName("Frame1");
    auto* form = new QGridLayout(settings);
    for (int k = 0; k < kDtmfListCount; ++k) {
        auto* label = new QLabel(pick(kDtmfListCaptions[k]), settings);
        label->setObjectName(QString("lblDTMF(%1)").arg(k));
        lists_[k] = MakeList(DtmfListEntries(k, lang), QString("cboDTMF(%1)").arg(k), settings);
        label->setBuddy(lists_[k]);
        form->addWidget(label, k, 0);
        form->addWidget(lists_[k], k, 1);
    }
    // Codes continue in the layout row after the lists. Four codes take two rows each and the ANI
    // code one, so they fill rows 6 to 14 and the stretch goes to row 15.
    int line = kDtmfListCount;
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const DtmfCodeField& f = DtmfCodeFields()[k];
        const bool digitsOnly = f.digitsOnly;
        const std::size_t max = f.maxLength();
        // The rule outlives this pass of the loop, so it captures its limits by value. The length
        // limit is the size of the field in memory, one byte per digit.
        codes_[k] = new RuleLineEdit(
            [digitsOnly, max](std::string_view t) { return FilterDtmfText(t, digitsOnly, max); },
            int(max), settings);
        codes_[k]->setObjectName(QString("txtDTMF(%1)").arg(k));
        auto* label = new QLabel(pick(kDtmfCodeCaptions[k]), settings);
        // Label numbers run on from the lists' 0 to 5: the first four codes get 6 to 9 and the ANI
        // code 10.
        label->setObjectName(QString("lblDTMF(%1)").arg(k == kDtmfAni ? 10 : 6 + k));
        label->setBuddy(codes_[k]);
        if (k == kDtmfAni) {  // a short box with its label beside it
            form->addWidget(label, line, 0);
            form->addWidget(codes_[k], line, 1);
            ++line;
        } else {  // the label above its box
            form->addWidget(label, line++, 0, 1, 2);
            form->addWidget(codes_[k], line++, 0, 1, 2);
        }
    }
    form->setColumnStretch(1, 1);
    form->setRowStretch(line, 1);

    auto* callList = new QGroupBox(pick(kDtmfCallListCaption), this);
    callList->setObjectName("Frame2");
    auto* callLayout = new QVBoxLayout(callList);
    grid_ = new EditorGrid(callList);
    grid_->setObjectName("GridDTMF(0)");
    callLayout->addWidget(grid_);
    cellEditor_ = MakeCellEditor("TxtInput(0)", grid_);
    cellEditor_->setMaxLength(kDtmfCallLength);
    // Comes after the cell editor is made, because the triggers connected in buildGrid lead to
    // openEditor, which uses it.
    buildGrid();

    const DialogButtons buttons =
        MakeDialogButtons(this, Pick(lang, "&Ok", "确定(&O)"), Pick(lang, "&Cancel", "取消(&C)"));
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // Text still being typed in a cell is not yet in values_, so it is committed before
        // storing. If the commit is refused, the dialog stays open and nothing is written.
        if (grid_->isEditing() && !grid_->commitEdit()) return;
        store();
        accept();
    });

    auto* columns = new QHBoxLayout;
    columns->addWidget(settings, 3);
    columns->addWidget(callList, 2);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(row);

    // Comes last, as it fills the lists, code boxes and grid created above.
    load();
}

void FrmDTMF::buildGrid() {
    grid_->setRows(kDtmfCallCount);
    grid_->setCols(2);
    // With no header row, grid row r is call entry r + 1 and is held in calls[r].
    grid_->setFixedRows(0);
    grid_->setFixedCols(1);
    grid_->setRowHeightMin(300);
    grid_->setColWidth(0, 500);
    grid_->setColWidth(1, 3000);
    FillWithColumn(grid_, 1, 90);
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(1, Qt::AlignCenter);
    grid_->setVerticalScrollBarOnly(true);
    grid_->setEscPolicy(EscPolicy::StayOpen);
    grid_->setEditorInset(1);
    // Sizes are in twips until converted. The width repeats the column widths 500 and 3000 and the
    // margin of 90 set above, so change them together; the height leaves room for 8 of the 16
    // rows.
    grid_->setMinimumWidth(grid_->twipsToPixels(500 + 3000 + 90) + 4);
    grid_->setMinimumHeight(grid_->twipsToPixels(300) * 8);
    for (int r = 0; r < kDtmfCallCount; ++r) {
        grid_->setTextMatrix(r, 0, QString::number(r + 1));
        // Grey only marks the cell; openEditor makes the same check to keep it from being edited.
        if (!IsDtmfCallEntryAvailable(r + 1))
            grid_->setCellBackColor(r, 1, EditorGrid::greyedCellColor());
    }

    grid_->setCharFilter([](QChar c, const GridEdit&, const QLineEdit&) -> std::optional<QChar> {
        // Must precede the narrowing to char, which could turn a foreign character into a digit:
        // U+0131 would become 0x31, "1".
        if (c.unicode() > 0x7F) return QChar();
        std::optional<char> kept = DtmfKey(char(c.unicode()), false);
        return kept ? std::optional<QChar>(QChar(*kept)) : QChar();
    });
    // Filters the whole text again, then keeps the result in values_ and hands the same string
    // back to the grid, so "12a" becomes "12A" in both.
    grid_->setCommitHandler([this](const GridEdit& e, const QString& text) {
        const std::string code = FilterDtmfText(ss(text), false, kDtmfCallLength);
        values_.calls[std::size_t(e.row)] = code;
        return EditVerdict::accept(qs(code));
    });
    ConnectEditorTriggers(grid_, this, [this](std::optional<QChar> typed) { openEditor(typed); });
}

void FrmDTMF::openEditor(std::optional<QChar> typed) {
    // A negative row means there is no current cell, and must be ruled out before a row is used.
    // The + 1 turns the grid row into the entry number.
    if (grid_->row() < 0 || !IsDtmfCallEntryAvailable(grid_->row() + 1)) return;
    grid_->beginEdit(cellEditor_, typed);
}

void FrmDTMF::load() {
    values_ = LoadDtmf(context_.image);
    for (int k = 0; k < kDtmfListCount; ++k) lists_[k]->setCurrentIndex(values_.lists[k]);
    for (int k = 0; k < kDtmfCodeCount; ++k) codes_[k]->setLoadedText(qs(values_.codes[k]));
    grid_->beginUpdate();
    // Entries that LoadDtmf skips are empty strings, so their greyed cells show blank.
    for (int r = 0; r < kDtmfCallCount; ++r)
        grid_->setTextMatrix(r, 1, qs(values_.calls[std::size_t(r)]));
    grid_->endUpdate();
}

// Collects only the lists and codes, as the commit handler has already put the calls into values_.
// Any open cell edit must therefore be committed first.
void FrmDTMF::store() {
    for (int k = 0; k < kDtmfListCount; ++k) values_.lists[k] = lists_[k]->currentIndex();
    for (int k = 0; k < kDtmfCodeCount; ++k) values_.codes[k] = ss(codes_[k]->text());
    StoreDtmf(context_.image, values_);
}

}  // namespace radiocps::signalling
