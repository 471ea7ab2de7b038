#include "widgets/char_rule.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

namespace radiocps {

namespace {

// Rewrites every change of the box through the rule, so no way of entering text gets round it.
class CharRuleValidator : public QValidator {
public:
    CharRuleValidator(CharRule rule, QObject* parent)
        : QValidator(parent), rule_(std::move(rule)) {}

    State validate(QString& input, int& pos) const override {
        const QString kept = ApplyCharRule(rule_, input);
        if (kept != input) {
            pos = int(ApplyCharRule(rule_, input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }

private:
    CharRule rule_;
};

// The paste key and a drop from elsewhere insert the filtered text, so characters the box
// refuses do not use up its length limit.
class FilteredInsert : public QObject {
public:
    FilteredInsert(CharRule rule, QLineEdit* box) : QObject(box), rule_(std::move(rule)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Called also while the box is being destroyed, when it is no longer a line edit.
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box == nullptr)
            return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            if (!box->isReadOnly())
                box->insert(ApplyCharRule(rule_, QApplication::clipboard()->text()));
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            showMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            // The selection clipboard's paste.
            if (!box->isReadOnly() && QApplication::clipboard()->supportsSelection()) {
                box->deselect();
                box->insert(
                    ApplyCharRule(rule_, QApplication::clipboard()->text(QClipboard::Selection)));
            }
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // A move inside the box carries its own, already held, text.
            if (drop->source() == box || box->isReadOnly() || !drop->mimeData()->hasText())
                return false;
            box->setCursorPosition(box->cursorPositionAt(drop->position().toPoint()));
            box->insert(ApplyCharRule(rule_, drop->mimeData()->text()));
            drop->acceptProposedAction();
            return true;
        }
        return false;
    }

private:
    // The box's own menu, its Paste filtered like the key.
    void showMenu(QLineEdit* box, const QPoint& globalPos) {
        QMenu* menu = box->createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste")) continue;
            action->disconnect();
            connect(action, &QAction::triggered, box, [box, rule = rule_] {
                box->insert(ApplyCharRule(rule, QApplication::clipboard()->text()));
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }

    CharRule rule_;
};

}  // namespace

QString ApplyCharRule(const CharRule& rule, const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (std::optional<QChar> k = rule(c); k && !k->isNull()) kept.append(*k);
    return kept;
}

void HoldToCharRule(QLineEdit* box, CharRule rule) {
    box->setValidator(new CharRuleValidator(rule, box));
    box->installEventFilter(new FilteredInsert(std::move(rule), box));
}

std::optional<QChar> AsciiDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c;
    return std::nullopt;
}

std::optional<QChar> AsciiDigitOrPoint(QChar c) {
    if (c == u'.') return c;
    return AsciiDigit(c);
}

}  // namespace radiocps
