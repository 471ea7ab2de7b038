/*
 * Checks how file filters are rewritten into Qt's syntax and how a question becomes a modal
 * QMessageBox. Since ask() blocks until the box is answered, a zero timer queued beforehand
 * inspects and answers it from within.
 */
#include "widgets/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace radiocps;

TEST(QtPrompter, ConvertsFileFilters) {
    // Input alternates description and pattern, split by "|". Patterns already named in the
    // description are not repeated; otherwise they are appended in brackets, with ";" turned into
    // a space, and the filters are joined by ";;".
    struct Case {
        const char* given;
        const char* qt;
    } cases[] = {
        {"Data File(*.dat)|*.dat", "Data File(*.dat)"},
        {"ZIZ Data Files (*.dat)|*.dat", "ZIZ Data Files (*.dat)"},
        {"Images|*.png;*.bmp|All(*.*)|*.*", "Images (*.png *.bmp);;All(*.*)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.given), QString(c.qt)) << c.given;
}

TEST(QtPrompter, BoxShowsTitleIconDefaultAndPlainText) {
    QtPrompter prompter("radiocps");
    QString title, text;
    QMessageBox::Icon icon{};
    QString defaultText;
    Qt::TextFormat format{};
    // Answer the box from inside its own event loop, as a person would.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The values are copied out here, while the box is open, and compared after ask() returns.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        format = box->textFormat();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::No)->click();
    });
    Answer a =
        prompter.ask({"Read data from radio.\r\n<b>Do you wish to continue?</b>", std::nullopt,
                      Icon::Exclamation, Buttons::YesNoCancel, Answer::Cancel});
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(title, "radiocps") << "a box without a title of its own shows the program's";
    // CRLF arrives as a single newline, and the tags stay visible as typed because the format is
    // plain text.
    EXPECT_EQ(text, "Read data from radio.\n<b>Do you wish to continue?</b>");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(defaultText.isEmpty());

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(prompter.ask(
                  {"x", std::string("SoftName"), Icon::Question, Buttons::OkCancel, std::nullopt}),
              Answer::Cancel)
        << "closing the box is Cancel";
}
