#pragma once
// The window that lists how two images differ: File > Compare With… (this file against another)
// and Program > Verify with Radio (the radio against this file). One row per changed field, as
// the windows name it, with both values, then the bytes no field explains. Copy as Text and
// Save as Text give the same table as tab-separated lines.

#include <QDialog>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "interchange/diff_table.h"

class QLabel;
class QPushButton;
class QTableView;

namespace radiocps {

struct Comparison {
    std::string title;          // the window's caption
    std::string heading;        // what is compared, one line each ("This file: a.dat")
    std::string sameText;       // shown instead of the table when nothing differs
    DiffRow captions;           // the column captions
    std::vector<DiffRow> rows;  // empty: the two are the same
};

class frmCompare : public QDialog {
    Q_OBJECT
public:
    frmCompare(AppContext& context, Comparison comparison, QWidget* parent = nullptr);

    const Comparison& comparison() const { return comparison_; }
    // The heading, then the table (or the text saying both are the same).
    std::string text() const;

    void CopyAsText();
    void SaveAsText();

    QLabel* lblHeading = nullptr;
    QLabel* lblSummary = nullptr;
    QTableView* grid = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppContext& context_;
    Comparison comparison_;
};

}  // namespace radiocps
