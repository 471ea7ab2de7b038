/*
 * Turns the program's own message and file requests into modal Qt dialogs and their results back
 * into the program's types. A message passes through the icon, button and text conversions, is
 * shown over the window that owner() picks at that moment, and the pressed button is mapped back
 * to an answer. File requests share the filter conversion and report a cancelled dialog as an
 * empty optional. Each call blocks until the user has closed the dialog.
 */
#include "widgets/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace radiocps {

namespace {

QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    // Reached for Icon::None and for a value outside the enum.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value outside the enum still gets a button, so the box can be dismissed.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Retry:
            return QMessageBox::Retry;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Needs the button set as well as the result, because the meaning of closing the box depends on
// which buttons it had. The Cancel button has no case of its own and takes the fallback at the
// end.
Answer answerOf(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            break;
    }
    // Closing a Yes/No box without a choice counts as No; every other box as Cancel.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

}  // namespace

// Only the CR LF pair is replaced; a lone CR or LF passes through unchanged.
QString QtMessageText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as description and pattern pairs, and the bound i + 1 drops a last
    // description that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        // Qt separates the patterns inside the parentheses by spaces, so "Images|*.bmp;*.png"
        // becomes "Images (*.bmp *.png)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already ends in its patterns is kept as it is.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    // A text without any bar forms no pair and is handed to Qt unchanged. An empty filter stays
    // empty.
    if (filters.isEmpty() && !filter.empty()) filters << QString::fromStdString(filter);
    return filters.join(QLatin1String(";;"));
}

QtPrompter::QtPrompter(QString programTitle, QWidget* parent)
    : programTitle_(std::move(programTitle)), parent_(parent) {}

// Looked up anew for each dialog. The modal dialog comes first, so that a box raised from it
// appears above it and not behind. The stored parent is a QPointer and reads as null once that
// widget is destroyed; the dialog then has no owner.
QWidget* QtPrompter::owner() const {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return parent_.data();
}

Answer QtPrompter::ask(const Message& message) {
    QString title = message.title ? QString::fromStdString(*message.title) : programTitle_;
    QMessageBox box(iconOf(message.icon), title, QtMessageText(message.text),
                    buttonsOf(message.buttons), owner());
    box.setTextFormat(Qt::PlainText);  // file names and radio texts are never markup
    // Without a requested default, Qt chooses the button that Enter presses. The requested one
    // must be among the buttons of the box to have an effect.
    if (message.defaultButton) box.setDefaultButton(buttonOf(*message.defaultButton));
    return answerOf(box.exec(), message.buttons);
}

std::optional<std::string> QtPrompter::chooseOpenFile(const FileDialogRequest& request) {
    QString path =
        QFileDialog::getOpenFileName(owner(), QString::fromStdString(request.title),
                                     QString::fromStdString(request.presetPath),
                                     QtFileFilter(request.filter));
    // Qt returns an empty path when the user cancels, which becomes nullopt so that callers need
    // not test for an empty string.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompter::chooseSaveFile(const FileDialogRequest& request) {
    QFileDialog::Options options;
    // Qt asks before replacing an existing file unless this option is set, so a caller that turns
    // confirmation off gets such a path back without a question.
    if (!request.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    QString path =
        QFileDialog::getSaveFileName(owner(), QString::fromStdString(request.title),
                                     QString::fromStdString(request.presetPath),
                                     QtFileFilter(request.filter), nullptr, options);
    if (path.isEmpty()) return std::nullopt;
    // The path is returned as UTF-8, as toStdString encodes it on all platforms.
    return path.toStdString();
}

}  // namespace radiocps
