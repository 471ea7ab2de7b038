/*
 * Drives an editable grid through real Qt input: clicks, key presses, pastes and focus changes in
 * a shown window. A fresh ListEditor per scenario wires the grid's click and key signals to
 * beginEdit, lets a character filter decide what enters the box, and hands the finished text to a
 * commit handler that accepts or refuses it. Refusal messages land in the scripted prompter, where
 * a test reads them back. Focus changes count as input here, so the window has to be active before
 * a scenario starts.
 */
#include "widgets/editor_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "tests/support/grid_contract.h"
#include "tests/support/scripted_prompter.h"

using namespace radiocps;
using radiocps::testing::GridContractCase;
using radiocps::testing::ScriptedPrompter;
using radiocps::testing::TypeIntoEditor;

namespace {

// A small list editor built the way the signalling dialogs build theirs: 16 numbered rows,
// digits only, a one-digit code refused, lower-case letters upper-cased.
struct ListEditor {
    QWidget window;
    // Raw pointers without a delete: adding grid and other to the layout reparents them to the
    // window, which destroys its children.
    EditorGrid* grid = new EditorGrid;
    QLineEdit* box = new QLineEdit;
    QLineEdit* other = new QLineEdit;  // somewhere else to click
    ScriptedPrompter prompter;

    // The box belongs to the grid only once an edit has begun.
    ~ListEditor() {
        // This body runs before the window member is destroyed, so the box can still be asked for
        // its parent. A parented box is left to Qt, because deleting it is then the parent's job.
        if (!box->parent()) delete box;
    }

    ListEditor() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        // One header row plus the editable rows 1 to 16; likewise column 0 holds the row numbers
        // and columns 1 to 3 are editable.
        grid->setRows(17);
        grid->setCols(4);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        grid->setColWidth(0, 590);
        grid->setVerticalScrollBarOnly(true);
        grid->setTextMatrix(0, 1, "ID");
        for (int r = 1; r < 17; ++r) grid->setTextMatrix(r, 0, QString::number(r));
        // Only a length of exactly one is refused. Empty text is accepted, so a cell can be
        // cleared.
        grid->setCommitHandler([](const GridEdit&, const QString& text) {
            if (text.size() == 1) return EditVerdict::reject("Invalid format!");
            return EditVerdict::accept(text);
        });
        grid->setRejectHandler([this](const QString& m) { prompter.warn(m.toStdString()); });
        grid->setCharFilter(
            [](QChar c, const GridEdit&, const QLineEdit& b) -> std::optional<QChar> {
                // At six characters nothing more is let in unless some text is selected, since
                // typing then replaces the selection: a fully selected "123456" still takes a "7".
                if (b.text().size() >= 6 && !b.hasSelectedText()) return std::nullopt;
                if (c.isDigit()) return c;
                // Letters a to f pass as well as digits and come out as capitals; "g" or "-"
                // yields nullopt and is dropped.
                if (c >= 'a' && c <= 'f') return c.toUpper();
                if (c >= 'A' && c <= 'F') return c;
                return std::nullopt;
            });
        QObject::connect(grid, &EditorGrid::gridClick, grid, [this] { grid->beginEdit(box); });
        // Enter opens the box on the cell's stored text, while a digit opens it with that digit as
        // the new text. A letter opens nothing, not even one the filter would accept inside the
        // box.
        QObject::connect(grid, &EditorGrid::gridKeyPress, grid, [this](GridKey& k) {
            if (k.character == QChar('\r'))
                grid->beginEdit(box);
            else if (k.character.isDigit())
                grid->beginEdit(box, k.character);
        });
        window.resize(400, 200);  // shows about six rows: the grid scrolls
        window.show();
        window.activateWindow();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void clickCell(int row, int col) {
        QRect r = grid->cellRect(row, col);
        // The cell rectangle is in grid coordinates but the click goes to the viewport, so the
        // point has to be mapped first.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, r.center()));
    }
};

}  // namespace

TEST(EditorGrid, PassesTheGridContractInEveryPolicy) {
    struct Policy {
        EscPolicy esc;
        ScrollPolicy scroll;
    };
    // Two runs cover both values of each policy, though not the four combinations.
    for (Policy p : {Policy{EscPolicy::Close, ScrollPolicy::Commit},
                     Policy{EscPolicy::StayOpen, ScrollPolicy::Cancel}}) {
        ListEditor e;
        e.grid->setEscPolicy(p.esc);
        e.grid->setScrollPolicy(p.scroll);
        GridContractCase c;
        c.grid = e.grid;
        c.row = 2;
        c.col = 1;
        c.open = [&] { e.clickCell(2, 1); };
        // Pairs of typed text and the text the cell should hold: the filter turns "12ab" into
        // "12AB". The bad value "7" passes the filter and is refused only at commit, for having
        // one character.
        c.first = {"12ab", "12AB"};
        c.second = {"345", "345"};
        c.bad = "7";
        c.prompter = &e.prompter;
        c.escCloses = p.esc == EscPolicy::Close;
        c.scrollCommits = p.scroll == ScrollPolicy::Commit;
        radiocps::testing::CheckGridContract(c);
    }
}

TEST(EditorGrid, OpensByKeyWithTheTypedCharacterAndEnterOnGrid) {
    ListEditor e;
    e.grid->setTextMatrix(3, 1, "999");
    e.grid->setCurrentCell(3, 1);
    e.grid->setFocus();
    // The typed 4 replaces "999" instead of being added to it, and the cursor stands after it, so
    // the following 2 makes "42".
    QTest::keyClick(e.grid, Qt::Key_4);
    ASSERT_TRUE(e.grid->isEditing());
    EXPECT_EQ(e.box->text(), "4");
    EXPECT_EQ(e.box->cursorPosition(), 1);
    QTest::keyClicks(e.box, "2");
    QTest::keyClick(e.box, Qt::Key_Return);
    EXPECT_EQ(e.grid->textMatrix(3, 1), "42");
    EXPECT_TRUE(e.grid->hasFocus()) << "Enter gives the focus back to the grid";

    // Letters typed on the grid neither open the editor nor move the current cell.
    e.grid->setTextMatrix(5, 1, "x");
    // Row 5 starts with "x", so an item view's built-in keyboard search would jump there from row
    // 3.
    QTest::keyClick(e.grid, Qt::Key_X);
    EXPECT_FALSE(e.grid->isEditing());
    EXPECT_EQ(e.grid->row(), 3);

    QTest::keyClick(e.grid, Qt::Key_Return);
    ASSERT_TRUE(e.grid->isEditing());
    EXPECT_EQ(e.box->text(), "42");
    // The old text is fully selected, so the next typed character would replace it.
    EXPECT_EQ(e.box->selectedText(), "42");
}

TEST(EditorGrid, FilterAppliesToTypedAndPastedText) {
    ListEditor e;
    e.grid->setCurrentCell(1, 2);
    e.grid->beginEdit(e.box);
    TypeIntoEditor(e.grid, "1g-a2");
    EXPECT_EQ(e.box->text(), "1A2");
    QApplication::clipboard()->setText("b;3xyz45678");
    // The box holds three characters, so three more fit: b becomes B, ";" and "xyz" are dropped, 3
    // and 4 are taken, and "5678" meets the limit of six.
    QTest::keyClick(e.box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.box->text(), "1A2B34") << "pasted text is filtered and limited like typing";

    // Rows or cells copied from a list or a spreadsheet: the cell takes the first value.
    const std::pair<QString, QString> pastes[] = {
        {"7c\r\n1\t2\n" + QString("9\n").repeated(5000), "7C"},
        {"ab\r\n", "AB"},           // one spreadsheet cell
        {"12\t34\t56\n", "12"},     // a spreadsheet row
        {"\r\n\n\t7c\n8", "7C"},  // a copy that began at the end of a line
        {"\n\n", ""},
    };
    // Leading tabs and line breaks are skipped, and the next one after a value ends it. The box is
    // cleared each time because leftover text would count towards the limit of six.
    for (const auto& [clip, kept] : pastes) {
        e.box->clear();
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(e.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.box->text().toStdString(), kept.toStdString()) << clip.left(20).toStdString();
    }

    // A box no filter limits: a line no cell could hold is cut, not laid out a character at
    // a time for minutes.
    e.grid->setCharFilter([](QChar c, const GridEdit&, const QLineEdit&) { return c; });
    e.box->clear();
    const QString line = QString("1").repeated(20000);
    QApplication::clipboard()->setText(line);
    QTest::keyClick(e.box, Qt::Key_V, Qt::ControlModifier);
    // The exact cut is left open: the result must be a beginning of the line, between 1 and 999
    // characters long.
    EXPECT_TRUE(line.startsWith(e.box->text()));
    EXPECT_GT(e.box->text().size(), 0);
    EXPECT_LT(e.box->text().size(), 1000);
}

TEST(EditorGrid, LeavingTheEditorCommitsAndARefusalDoesNotHoldTheFocus) {
    ListEditor e;
    e.grid->setTextMatrix(4, 1, "55");
    e.clickCell(4, 1);
    ASSERT_TRUE(e.grid->isEditing());
    TypeIntoEditor(e.grid, "66");
    e.other->setFocus();
    EXPECT_FALSE(e.grid->isEditing());
    EXPECT_EQ(e.grid->textMatrix(4, 1), "66");

    e.clickCell(4, 1);
    // One character is refused at commit. The box goes back to the stored "66" and stays open, yet
    // the focus remains where the user put it, and exactly one message is shown.
    TypeIntoEditor(e.grid, "6");
    e.other->setFocus();
    EXPECT_TRUE(e.grid->isEditing());
    EXPECT_EQ(e.box->text(), "66");
    EXPECT_EQ(e.prompter.texts(), std::vector<std::string>{"Invalid format!"});
    EXPECT_TRUE(e.other->hasFocus());
    EXPECT_EQ(e.grid->textMatrix(4, 1), "66");
}

TEST(EditorGrid, FixedCellsLayoutAndEvents) {
    ListEditor e;
    EditorGrid* g = e.grid;
    EXPECT_EQ(g->textMatrix(0, 1), "ID");
    EXPECT_EQ(g->textMatrix(16, 0), "16");
    EXPECT_EQ(g->textMatrix(17, 0), "") << "outside the grid reads empty";
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);

    // Created after the fixture's set-up, so it counts only later moves. The refused moves to row
    // 0 and column 0 must emit nothing, and a change of both row and column emits one signal.
    QSignalSpy entered(g, &EditorGrid::enterCell);
    g->setRow(0);  // fixed: never current
    g->setCol(0);
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);
    g->setCurrentCell(2, 3);
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered[0][0].toInt(), 2);
    EXPECT_EQ(entered[0][1].toInt(), 3);
    // text() and setText() work on the current cell, here row 2, column 3.
    EXPECT_EQ(g->text(), "");
    g->setText("7");
    EXPECT_EQ(g->textMatrix(2, 3), "7");

    // Header cells sit above and left of the body, at their widths.
    QRect header = g->cellRect(0, 1), label = g->cellRect(1, 0), body = g->cellRect(1, 1);
    EXPECT_LT(header.bottom(), body.top() + 1);
    EXPECT_EQ(header.left(), body.left());
    EXPECT_EQ(label.top(), body.top());
    EXPECT_EQ(label.width(), g->twipsToPixels(590));
    EXPECT_LE(label.right(), body.left());

    g->setColWidth(2, 0);
    EXPECT_EQ(g->cellRect(1, 2).width(), 0);
    // QRect::right() is the last pixel inside, hence the + 1: with column 2 at width zero, column
    // 3 starts directly after column 1.
    EXPECT_EQ(g->cellRect(1, 3).left(), g->cellRect(1, 1).right() + 1);

    g->setTopRow(5);
    EXPECT_EQ(g->topRow(), 5);

    g->setCellBackColor(1, 1, Qt::gray);
    EXPECT_EQ(g->cellBackColor(1, 1), QColor(Qt::gray));
    // A cell that was given no colour reports an invalid QColor.
    EXPECT_FALSE(g->cellBackColor(1, 3).isValid());

    // A swallowed key-down reaches neither key press nor the view.
    QObject::connect(g, &EditorGrid::gridKeyDown, g, [](GridKey& k) {
        if (k.key == Qt::Key_Down) k.handled = true;
    });
    g->setCurrentCell(6, 1);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->row(), 6);
    // Up is not marked as handled, so it still moves the current cell from row 6 to row 5.
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->row(), 5);

    // Growing the grid keeps what it held and its column widths.
    g->setRows(30);
    EXPECT_EQ(g->textMatrix(2, 3), "7");
    EXPECT_EQ(g->cellRect(1, 2).width(), 0);
}
