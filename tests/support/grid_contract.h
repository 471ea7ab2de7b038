#pragma once
// Checks that every grid editor passes: the in-place editor opens over its cell, stores on
// Enter and on leaving it, refuses a bad text without losing the old one, restores on Esc,
// and commits (or cancels) when the grid scrolls.
//
//   GridContractCase c;
//   c.grid = dialog.findChild<radiocps::EditorGrid*>("GridData");
//   c.row = 1; c.col = 1;
//   c.open = [&] { c.grid->setCurrentCell(1, 1); QTest::keyClick(c.grid, Qt::Key_Return); };
//   c.first = {"1234", "1234"}; c.second = {"5678", "5678"};
//   c.bad = "1"; c.prompter = &prompter;
//   CheckGridContract(c);

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "widgets/editor_grid.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps::testing {

struct GridText {
    QString typed;  // what the user types into the editor
    QString shown;  // what the cell shows once it is stored
};

struct GridContractCase {
    EditorGrid* grid = nullptr;            // shown, inside its dialog
    int row = 1, col = 1;                  // an editable cell, not in the last screenful of rows
    std::function<void()> open;            // opens the editor on (row, col) as the user would
    GridText first, second;                // two different accepted texts
    QString bad;                           // a refused text; empty: the editor refuses nothing
    ScriptedPrompter* prompter = nullptr;  // sees the refusal message
    bool escCloses = true;
    bool scrollCommits = true;
};

// Replaces the open line edit's text as a user would: select all, then type.
inline void TypeIntoEditor(EditorGrid* grid, const QString& text) {
    auto* box = qobject_cast<QLineEdit*>(grid->editor());
    ASSERT_NE(box, nullptr) << "no line edit open";
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline void CheckGridContract(GridContractCase& c) {
    ASSERT_NE(c.grid, nullptr);
    EditorGrid* g = c.grid;
    auto openEditor = [&] {
        g->setCurrentCell(c.row, c.col);
        c.open();
        ASSERT_TRUE(g->isEditing()) << "the editor did not open";
        ASSERT_TRUE(g->editor()->isVisible());
    };
    const QString before = g->textMatrix(c.row, c.col);

    SCOPED_TRACE("open");
    openEditor();
    EXPECT_EQ(g->edit().row, c.row);
    EXPECT_EQ(g->edit().col, c.col);
    EXPECT_EQ(g->edit().oldText, before);
    EXPECT_EQ(g->editorText(), before);
    QRect cell = g->cellRect(c.row, c.col);
    QRect placed(g->editor()->mapTo(g, QPoint(0, 0)), g->editor()->size());
    EXPECT_TRUE(cell.intersects(placed)) << "the editor is not over its cell";

    SCOPED_TRACE("escape");
    TypeIntoEditor(g, c.first.typed);
    QTest::keyClick(g->editor(), Qt::Key_Escape);
    EXPECT_EQ(g->textMatrix(c.row, c.col), before);
    EXPECT_EQ(g->isEditing(), !c.escCloses);
    if (g->isEditing()) EXPECT_EQ(g->editorText(), before);
    g->cancelEdit();

    if (!c.bad.isEmpty()) {
        SCOPED_TRACE("reject");
        openEditor();
        std::size_t shown = c.prompter ? c.prompter->messages.size() : 0;
        TypeIntoEditor(g, c.bad);
        QTest::keyClick(g->editor(), Qt::Key_Return);
        EXPECT_TRUE(g->isEditing()) << "a refused text closed the editor";
        EXPECT_EQ(g->editorText(), before) << "the old text is not back in the editor";
        EXPECT_EQ(g->textMatrix(c.row, c.col), before);
        if (c.prompter) EXPECT_EQ(c.prompter->messages.size(), shown + 1);
        g->cancelEdit();
    }

    SCOPED_TRACE("commit on Enter");
    openEditor();
    TypeIntoEditor(g, c.first.typed);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->textMatrix(c.row, c.col), c.first.shown);

    SCOPED_TRACE("commit before a command");
    openEditor();
    TypeIntoEditor(g, c.second.typed);
    EXPECT_TRUE(g->commitEdit());
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->textMatrix(c.row, c.col), c.second.shown);

    SCOPED_TRACE("scroll");
    openEditor();
    TypeIntoEditor(g, c.first.typed);
    QScrollBar* bar = g->verticalScrollBar();
    ASSERT_LT(bar->value(), bar->maximum()) << "the grid must be able to scroll for this check";
    bar->setValue(bar->value() + 1);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->textMatrix(c.row, c.col), c.scrollCommits ? c.first.shown : c.second.shown);
}

}  // namespace radiocps::testing
