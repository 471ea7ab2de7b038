#include "widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTextEdit>

namespace radiocps::a11y {

namespace {

// Marks a name this file gave, so the next pass may replace it (the caption changed).
constexpr const char* kDerived = "radiocpsDerivedName";

bool isFocusable(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; }

// Parts of another control (a combo box's or spin box's own text box, a view's viewport)
// are announced as that control.
bool isPartOfControl(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && (qobject_cast<const QComboBox*>(parent) ||
                      qobject_cast<const QAbstractSpinBox*>(parent));
}

QString ownText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return SpokenText(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return SpokenText(button->text());
    return {};
}

// The layout that holds `w` directly, searched from `layout` down.
QLayout* holder(QLayout* layout, QWidget* w) {
    if (!layout) return nullptr;
    if (layout->indexOf(w) >= 0) return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = holder(layout->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

// The caption a sighted user reads just before `w` in its layout row: a label, or an option
// or check box that switches the field on. Another field before it means it has none.
QWidget* captionBefore(QWidget* w) {
    QWidget* parent = w->parentWidget();
    QLayout* layout = parent ? holder(parent->layout(), w) : nullptr;
    if (!layout) return nullptr;
    const int index = layout->indexOf(w);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) return form->labelForField(w);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        QWidget* best = nullptr;
        int bestCol = -1;
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* other = grid->itemAt(i)->widget();
            if (!other || other == w) continue;
            int r, c, rs, cs;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            if (r <= row && row < r + rs && c + cs - 1 < col && c > bestCol) {
                best = other;
                bestCol = c;
            }
        }
        return best && !ownText(best).isEmpty() ? best : nullptr;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const bool across =
            box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
        for (int i = index - 1; i >= 0; --i) {
            QWidget* other = box->itemAt(i)->widget();
            if (!other) continue;  // a stretch or spacing
            if (!other->isVisibleTo(parent)) continue;
            if (across) return ownText(other).isEmpty() ? nullptr : other;
            // Down a column only a label that ends in a colon captions what follows it.
            auto* label = qobject_cast<QLabel*>(other);
            const QString text = label ? label->text().trimmed() : QString();
            return text.endsWith(u':') || text.endsWith(QChar(0xFF1A)) ? label : nullptr;
        }
    }
    return nullptr;
}

// The nearest label left of `w` in its grid row, however many options stand between: the
// row's caption ("Encode:  ( ) Default  ( ) Incept  [list]").
QLabel* rowLabel(QWidget* w) {
    QWidget* parent = w->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(parent ? holder(parent->layout(), w) : nullptr);
    if (!grid) return nullptr;
    int row, col, rowSpan, colSpan;
    grid->getItemPosition(grid->indexOf(w), &row, &col, &rowSpan, &colSpan);
    QLabel* best = nullptr;
    int bestCol = -1;
    for (int i = 0; i < grid->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
        if (!label || SpokenText(label->text()).isEmpty()) continue;
        int r, c, rs, cs;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r <= row && row < r + rs && c < col && c > bestCol) {
            best = label;
            bestCol = c;
        }
    }
    return best;
}

// The window a tab shows: named by its tab.
QString tabTitle(QWidget* window, QWidget* w) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
        QWidget* stack = p->parentWidget();
        auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(p) >= 0) return SpokenText(tabs->tabText(tabs->indexOf(p)));
    }
    return {};
}

QLabel* buddyLabel(QWidget* window, QWidget* w) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == w && !SpokenText(label->text()).isEmpty()) return label;
    return nullptr;
}

QString groupTitle(QWidget* window, QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(p))
            if (!SpokenText(group->title()).isEmpty()) return SpokenText(group->title());
    return {};
}

// Buttons, check boxes, options and labels whose text can be selected are named by their own
// text; a window inside the main window by its title.
bool namedByOwnText(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w))
        return !ownText(w).isEmpty();
    if (qobject_cast<const QMdiSubWindow*>(w)) return !w->windowTitle().trimmed().isEmpty();
    return false;
}

QString derivedName(QWidget* window, QWidget* w) {
    if (QLabel* label = buddyLabel(window, w)) return SpokenText(label->text());
    if (QWidget* caption = captionBefore(w)) {
        if (auto* label = qobject_cast<QLabel*>(caption); label && !label->buddy()) {
            label->setBuddy(w);
        } else if (QLabel* row = rowLabel(w); row && !row->buddy()) {
            // A list is read on this desktop by its label, not by its name: the row's caption.
            row->setBuddy(w);
        }
        return ownText(caption);
    }
    if (QString tab = tabTitle(window, w); !tab.isEmpty()) return tab;
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->placeholderText().isEmpty())
        return SpokenText(edit->placeholderText());
    QString group = groupTitle(window, w);
    if (!group.isEmpty()) return group;
    // A list or text box alone in its window is the window's content, and so are its tabs.
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QTextEdit*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QTabBar*>(w))
        return SpokenText(window->windowTitle());
    return {};
}

}  // namespace

QString SpokenText(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    // "信道(&C)": the mnemonic's brackets say nothing once the '&' is gone.
    static const QRegularExpression mnemonicBrackets(QStringLiteral("\\(([A-Za-z0-9])\\)"));
    if (caption.contains(u'&')) text.remove(mnemonicBrackets);
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(QChar(0xFF1A)) || text.endsWith(u'…'))
        text.chop(1);
    return text.trimmed();
}

void NameControls(QWidget* window) {
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isFocusable(w) || isPartOfControl(w) || namedByOwnText(w)) continue;
        const bool derived = w->property(kDerived).toBool();
        if (!w->accessibleName().isEmpty() && !derived) continue;  // named by its window
        const QString name = derivedName(window, w);
        if (name.isEmpty()) continue;
        w->setAccessibleName(name);
        w->setProperty(kDerived, true);
    }
}

QList<QWidget*> UnnamedControls(QWidget* window, bool visibleOnly) {
    QList<QWidget*> unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isFocusable(w) || isPartOfControl(w)) continue;
        if (visibleOnly && !w->isVisibleTo(window)) continue;
        if (!w->accessibleName().trimmed().isEmpty() || namedByOwnText(w)) continue;
        unnamed.append(w);
    }
    return unnamed;
}

QList<QWidget*> TabChain(QWidget* window) {
    QList<QWidget*> chain;
    QWidget* w = window;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == window) break;
        if (!window->isAncestorOf(w) || !w->isVisibleTo(window) || isPartOfControl(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) continue;
        if (chain.contains(w)) break;
        chain.append(w);
    }
    return chain;
}

bool ReadsBefore(const QWidget* a, const QWidget* b) {
    // The two boxes, side by side in one parent, that hold a and b.
    QList<const QWidget*> pathA, pathB;
    for (const QWidget* p = a; p; p = p->parentWidget()) pathA.prepend(p);
    for (const QWidget* p = b; p; p = p->parentWidget()) pathB.prepend(p);
    qsizetype i = 0;
    while (i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]) ++i;
    if (i == 0 || i >= pathA.size() || i >= pathB.size()) return false;
    const QRect ra = pathA[i]->geometry(), rb = pathB[i]->geometry();
    // One row when each reaches the other's middle.
    const bool sameRow = ra.top() <= rb.center().y() && rb.top() <= ra.center().y();
    if (!sameRow) return ra.center().y() < rb.center().y();
    return ra.center().x() < rb.center().x();
}

void OrderTabsAsRead(QWidget* window) {
    QList<QWidget*> chain = TabChain(window);
    // Insertion: "in one row" is not transitive, which a library sort may not be given.
    for (qsizetype i = 1; i < chain.size(); ++i)
        for (qsizetype j = i; j > 0 && ReadsBefore(chain[j], chain[j - 1]); --j)
            chain.swapItemsAt(j, j - 1);
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Announce(QLabel* status, const QString& text) {
    // A label with a name of its own would not tell that its text changed.
    status->setAccessibleName({});
    if (status->text() == text) {
        QAccessibleEvent event(status, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    status->setText(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(status, text);
    QAccessible::updateAccessibility(&announcement);
#endif
}

void PrepareWindow(QWidget* window) {
    NameControls(window);
    OrderTabsAsRead(window);
}

class WindowNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Window || type == Qt::Dialog) PrepareWindow(w);  // not menus, tips
        }
        return false;
    }
};

void NameWindowsAsShown(QObject* application) {
    application->installEventFilter(new WindowNamer(application));
}

}  // namespace radiocps::a11y
