/*
 * Edits the radio's own FSK code, its local name and the call list on a working copy, values_,
 * that is written to the image only on OK. Call list cells pass through the grid's commit handler
 * into values_, whereas the two text boxes are read in store(). An incomplete code is refused in
 * both places, but at different moments: in the grid when the cell is committed, in the own ID box
 * when the focus leaves it.
 */
#include "editors/signalling/frm_msk.h"

#include <QFocusEvent>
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

FrmMSK::FrmMSK(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    const int lang = context_.lang();
    setObjectName("FrmMSK");
    setWindowTitle("FSK");

    ownId_ = new RuleLineEdit(FilterFskCodeText, int(kFskCodeLength), this);
    ownId_->setObjectName("TxtMSK(0)");
    // Needed for the check in eventFilter(), which acts when this box loses the focus.
    ownId_->installEventFilter(this);
    localName_ = new RuleLineEdit([](std::string_view t) { return FilterNameText(t); },
                                  int(kSignallingNameSize), this);
    localName_->setObjectName("TxtMSK(2)");
    auto* idLabel = new QLabel(QString::fromStdString(kFskIdCodeCaption.in(lang)), this);
    idLabel->setObjectName("LblMSK(0)");
    idLabel->setBuddy(ownId_);
    auto* nameLabel = new QLabel(QString::fromStdString(kFskLocalNameCaption.in(lang)), this);
    nameLabel->setObjectName("LblMSK(1)");
    nameLabel->setBuddy(localName_);
    auto* form = new QGridLayout;
    form->addWidget(idLabel, 0, 0);
    form->addWidget(ownId_, 0, 1);
    form->addWidget(nameLabel, 1, 0);
    form->addWidget(localName_, 1, 1);
    form->setColumnStretch(1, 1);

    auto* frame = new QGroupBox(QString::fromStdString(kFskCallListCaption.in(lang)), this);
    frame->setObjectName("FraMSK");
    auto* frameLayout = new QVBoxLayout(frame);
    grid_ = new EditorGrid(frame);
    grid_->setObjectName("GridMSK");
    frameLayout->addWidget(grid_);
    cellEditor_ = MakeCellEditor("TxtMSK(1)", grid_);
    // Set once, since the grid has a single editable column and all its codes share the same
    // limit.
    cellEditor_->setMaxLength(int(kFskCodeLength));
    buildGrid();

    const DialogButtons buttons =
        MakeDialogButtons(this, Pick(lang, "&OK", "确定(&O)"), Pick(lang, "&Cancel", "取消(&C)"));
    // OK stores the boxes as they stand: the ID box was checked when the focus left it, and
    // a code the image already held must not keep the dialog from closing.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // A false result means an edit could not be taken over, so neither the image nor the
        // dialog changes.
        if (!grid_->commitBeforeStore()) return;
        store();
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(frame, 1);
    main->addLayout(row);

    load();
}

// Sets up one caption row and one number column around the single code column, then the handlers
// that link the grid to values_. Grid row r stands for calls[r - 1].
void FrmMSK::buildGrid() {
    grid_->setRows(kFskCallCount + 1);
    grid_->setCols(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->setColWidth(0, 600);
    grid_->setColWidth(1, 2400);
    FillWithColumn(grid_, 1, 900);
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(1, Qt::AlignCenter);
    grid_->setVerticalScrollBarOnly(true);
    grid_->setEscPolicy(EscPolicy::StayOpen);
    grid_->setEditorInset(1);
    // 3000 is the sum of the two column widths, 600 + 2400; the rest leaves space for the scroll
    // bar.
    grid_->setMinimumWidth(grid_->twipsToPixels(3000) +
                           grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);
    grid_->setMinimumHeight(grid_->twipsToPixels(300) * 9);
    grid_->setTextMatrix(0, 1, QString::fromStdString(kFskCallIdCaption.in(context_.lang())));
    for (int r = 1; r <= kFskCallCount; ++r) grid_->setTextMatrix(r, 0, QString::number(r));

    // Anything outside ASCII is dropped before the cast to char, which would cut the code to its
    // low byte and could make a digit of it. The null QChar stands for a refused key.
    grid_->setCharFilter([](QChar c, const GridEdit&, const QLineEdit&) -> std::optional<QChar> {
        if (c.unicode() > 0x7F) return QChar();
        std::optional<char> kept = FskCodeKey(char(c.unicode()));
        return kept ? std::optional<QChar>(QChar(*kept)) : QChar();
    });
    // Filtering comes first, so the length rule sees only digits and "*". With "12" the commit is
    // refused and the entry keeps its old code; an empty text is accepted and clears the entry.
    grid_->setCommitHandler([this](const GridEdit& e, const QString& text) {
        CommitOutcome r =
            CommitFskCall(values_, e.row, FilterFskCodeText(ss(text)), context_.lang());
        if (!r.accepted) return EditVerdict::reject(qs(r.message));
        return EditVerdict::accept(qs(values_.calls[std::size_t(e.row - 1)]));
    });
    grid_->setRejectHandler([this](const QString& message) { ShowRefusal(context_, message); });
    // A digit starts a new code; "*" only opens the editor.
    ConnectEditorTriggers(
        grid_, this, [this](std::optional<QChar> typed) { openEditor(typed); },
        [](QChar c, std::optional<QChar>& typed) {
            if (c == QChar('*')) return true;
            if (c < QChar('0') || c > QChar('9')) return false;
            typed = c;
            return true;
        });
}

// The caption row and the number column have no entry behind them, so no editor opens there.
void FrmMSK::openEditor(std::optional<QChar> typed) {
    if (grid_->row() < 1 || grid_->col() < 1) return;
    grid_->beginEdit(cellEditor_, typed);
}

bool FrmMSK::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ownId_ && event->type() == QEvent::FocusOut) {
        // A popup such as the box's context menu, or a switch to another window, takes the focus
        // without the user being done with the box. Checking then would interrupt a half-typed
        // code.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            validateOwnId();
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true if the text may stay or a check is already running. For "12" the box is emptied,
// the refusal is shown and the remembered text is put back; an empty box or "123" passes
// untouched. The flag is held until the text is restored, so a focus change caused by the message
// cannot start a second check.
bool FrmMSK::validateOwnId() {
    if (validating_ || IsAcceptedFskCode(ss(ownId_->text()))) return true;
    validating_ = true;
    ownId_->clear();
    ShowRefusal(context_, qs(FskInvalidFormatText(context_.lang())));
    ownId_->setText(ownId_->remembered());
    validating_ = false;
    return false;
}

// Loaded codes may be longer than typed ones: four stored digits 1, 2, 3, 4 decode to "1234",
// while typing stops at three. They go in through setLoadedText(), not the setText() used to
// restore a refused box.
void FrmMSK::load() {
    values_ = LoadFsk(context_.image);
    ownId_->setLoadedText(qs(values_.ownId));
    localName_->setLoadedText(qs(values_.localName));
    grid_->beginUpdate();
    for (int r = 1; r <= kFskCallCount; ++r)
        grid_->setTextMatrix(r, 1, qs(values_.calls[std::size_t(r - 1)]));
    grid_->endUpdate();
}

// Takes the own ID without another length check. The calls are already in values_, provided an
// open cell was committed first.
void FrmMSK::store() {
    values_.ownId = ss(ownId_->text());
    values_.localName = ss(localName_->text());
    StoreFsk(context_.image, values_);
}

}  // namespace radiocps::signalling
