/*
 * Builds the input controls of the signalling dialogs and routes their keys. Text passes through a
 * caller's rule both in the validator and on paste, while Enter is turned into a focus move before
 * the dialog can act on it. Grid clicks and keys end in one callback that opens the in-place
 * editor. Helper objects are parented to the control they serve, so Qt deletes them with it.
 */
#include "editors/signalling/signalling_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "widgets/editor_grid.h"

namespace radiocps::signalling {

namespace {

// Rewrites whatever is typed or pasted into what the rule keeps, so a box never holds a
// character its field cannot store.
class RuleValidator : public QValidator {
public:
    RuleValidator(TextRule rule, QObject* parent) : QValidator(parent), rule_(std::move(rule)) {}
    // Corrects the text in place and reports it as acceptable, so a bad character disappears
    // instead of blocking the edit. The rule should leave its own output unchanged.
    State validate(QString& input, int& pos) const override {
        const std::string kept = rule_(ss(input));
        if (kept != ss(input)) {
            // The caret is worked out from the old text, so this comes before input is replaced.
            // With a digits-only rule, "1a2" and the caret at 2 become "12" and the caret at 1.
            pos = int(qs(rule_(ss(input.left(pos)))).size());
            input = qs(kept);
            // A rule that looks at the whole text may keep more of the prefix alone than of the
            // full text, hence the limit.
            pos = std::min(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    TextRule rule_;
};

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // As Tab does.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // The Tab passes through this same filter, but its key does not match, so there is
                // no loop. Returning true then keeps Enter from the list and the dialog.
                QCoreApplication::sendEvent(w, &tab);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class ColumnFiller : public QObject {
public:
    ColumnFiller(EditorGrid* grid, int col, int lessTwips)
        : QObject(grid), grid_(grid), col_(col), lessTwips_(lessTwips) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_ && event->type() == QEvent::Resize) {
            // Pixels become twips at 1440 per inch: 400 pixels at 96 dpi are 6000 twips. With
            // lessTwips 1500 the column gets 4500, and it never gets less than 300.
            const int twips = grid_->width() * 1440 / std::max(grid_->logicalDpiX(), 1);
            grid_->setColWidth(col_, std::max(twips - lessTwips_, 300));
        }
        // False lets the grid go on to handle its own resize.
        return false;
    }

private:
    EditorGrid* grid_;
    int col_;
    int lessTwips_;
};

}  // namespace

void FillWithColumn(EditorGrid* grid, int col, int lessTwips) {
    // The width is set on the grid's next resize event, not by this call.
    grid->installEventFilter(new ColumnFiller(grid, col, lessTwips));
}

RuleLineEdit::RuleLineEdit(TextRule rule, int maxLength, QWidget* parent)
    : QLineEdit(parent), rule_(std::move(rule)) {
    setMaxLength(maxLength);
    // Passes rule_ because the parameter has already been moved from.
    setValidator(new RuleValidator(rule_, this));
}

void RuleLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    remembered_ = text();
    // A mouse click places the caret after this event; select once it has.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
    selectAll();
}

void RuleLineEdit::keyPressEvent(QKeyEvent* event) {
    // With a digits-only rule and a limit of 2, pasting "a-12" gives "12"; cut first, it would
    // give nothing.
    if (event->matches(QKeySequence::Paste)) {
        // Filter before the length limit cuts the pasted text.
        insert(qs(rule_(ss(QApplication::clipboard()->text()))));
        event->accept();
        return;
    }
    switch (event->key()) {
        // Accepting the key keeps it from the dialog, where Esc would reject and close it.
        case Qt::Key_Escape:
            setText(remembered_);
            selectAll();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            focusNextChild();
            event->accept();
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

QComboBox* MakeList(const std::vector<std::string>& entries, const QString& name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setMaxVisibleItems(16);
    for (const std::string& e : entries) list->addItem(qs(e));
    list->installEventFilter(new EnterMovesFocus(list));
    return list;
}

QLineEdit* MakeCellEditor(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

void ShowRefusal(AppContext& context, const QString& message) {
    // A context without a prompter drops the message, so callers must not depend on it having been
    // seen.
    if (!context.prompter) return;
    context.prompter->ask({ss(message), std::nullopt, Icon::None, Buttons::Ok, std::nullopt});
}

DialogButtons MakeDialogButtons(QDialog* dialog, const QString& okText, const QString& cancelText) {
    auto* ok = new QPushButton(okText, dialog);
    auto* cancel = new QPushButton(cancelText, dialog);
    ok->setObjectName("Command1(0)");
    cancel->setObjectName("Command1(1)");
    for (QPushButton* b : {ok, cancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // could then press one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Only Cancel is wired here; the caller connects OK and can check the fields before closing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

void ConnectEditorTriggers(EditorGrid* grid, QObject* owner, OpenEditor open, OpeningKey opensOn) {
    // The default has to be in place before the connections below, since the key handler captures
    // a copy of opensOn.
    if (!opensOn) {
        // By default a digit opens the editor with that digit as its new text.
        opensOn = [](QChar key, std::optional<QChar>& typed) {
            if (key < QChar('0') || key > QChar('9')) return false;
            typed = key;
            return true;
        };
    }
    QObject::connect(grid, &EditorGrid::gridClick, owner, [open] { open(std::nullopt); });
    QObject::connect(grid, &EditorGrid::gridKeyDown, owner, [open](GridKey& k) {
        if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) {
            k.handled = true;
            open(std::nullopt);
        }
    });
    // A rule may accept a key and leave typed empty; the editor then opens with the cell's text
    // kept. Refused keys stay unhandled for the grid.
    QObject::connect(grid, &EditorGrid::gridKeyPress, owner, [open, opensOn](GridKey& k) {
        std::optional<QChar> typed;
        if (!opensOn(k.character, typed)) return;
        k.handled = true;
        open(typed);
    });
}

}  // namespace radiocps::signalling
