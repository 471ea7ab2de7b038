#pragma once
// What a screen reader says for a control. Most controls are named by what a sighted user
// reads beside them: the label whose buddy they are, else the label or option just before
// them in their layout row (that label then becomes their buddy, so its mnemonic moves the
// focus there too), else the title of their group box. Controls with no caption near them
// (tables, trees, free text boxes) get a name of their own from their window, in the
// window's language, through setAccessibleName.

#include <QList>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace radiocps::a11y {

// Names every focusable control below `window` that has no name yet, and renames the
// controls it named before (their captions follow the language). Buttons, check boxes and
// options keep the name Qt gives them from their own text.
void NameControls(QWidget* window);

// The focusable controls below `window` (visible ones only when `visibleOnly`) that a
// screen reader would announce with no name.
QList<QWidget*> UnnamedControls(QWidget* window, bool visibleOnly = true);

// The controls of `window` that Tab visits, in the order it visits them from the first.
QList<QWidget*> TabChain(QWidget* window);
// Whether `a` comes before `b` as a person reads the window: by the boxes that hold them, top
// to bottom, then left to right within a row.
bool ReadsBefore(const QWidget* a, const QWidget* b);
// Lets Tab visit the controls of `window` in reading order.
void OrderTabsAsRead(QWidget* window);

// A caption as it is heard: no mnemonic '&', no trailing colon, no surrounding blanks.
QString SpokenText(const QString& caption);

// Shows `text` on a status label and announces it, so a screen reader speaks a phase or a
// result without the focus moving there.
void Announce(QLabel* status, const QString& text);

// What the program does to every window as it is shown: names its controls and lets Tab
// follow reading order.
void PrepareWindow(QWidget* window);
// Installed on the application: prepares every window as it is shown.
void NameWindowsAsShown(QObject* application);

}  // namespace radiocps::a11y
