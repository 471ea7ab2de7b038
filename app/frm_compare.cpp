/*
 * Shows a finished comparison as a heading, a count and a three-column table, and gives the same
 * content out as text. The constructor takes the Comparison over and copies its rows into a model
 * for the grid. Copying and saving go back to comparison_ through text(), not to the table, so
 * widths or selection there do not affect them. Nothing here changes the comparison after
 * construction.
 */
#include "app/frm_compare.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/atomic_file.h"

namespace radiocps {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kTextFilter = "Text File(*.txt)|*.txt";

// A read-only, flat table of differences. The captions are held in a DiffRow too, so cell() picks
// the column for headers and rows alike.
class DiffRowsModel : public QAbstractTableModel {
public:
    // Its own copy: the window's members go before its child widgets do.
    DiffRowsModel(std::vector<DiffRow> rows, DiffRow captions, QObject* parent)
        : QAbstractTableModel(parent), rows_(std::move(rows)), captions_(std::move(captions)) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent is a cell, and cells have no children in a flat table.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return q(cell(rows_[std::size_t(index.row())], index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Row headers count from 1, so the first difference is numbered 1.
        if (orientation == Qt::Vertical) return section + 1;
        return q(cell(captions_, section));
    }

private:
    // Columns 0 and 1 are the field and the left value; any other number gives the right one,
    // which is enough while columnCount() is 3. The reference is into the row passed in.
    static const std::string& cell(const DiffRow& row, int column) {
        return column == 0 ? row.field : column == 1 ? row.left : row.right;
    }
    std::vector<DiffRow> rows_;
    DiffRow captions_;
};

}  // namespace

// The parameter is moved into comparison_ before the body runs, so the body must read the member:
// the parameter may be empty by then. The number of rows then decides the layout, with a small
// window and no table when nothing differs.
frmCompare::frmCompare(AppContext& context, Comparison comparison, QWidget* parent)
    : QDialog(parent), context_(context), comparison_(std::move(comparison)) {
    setObjectName("frmCompare");
    setWindowTitle(q(comparison_.title));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblHeading = new QLabel(q(comparison_.heading), this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setTextFormat(Qt::PlainText);  // file names are never markup
    lblHeading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setTextFormat(Qt::PlainText);
    const std::size_t n = comparison_.rows.size();
    lblSummary->setText(n == 0 ? q(comparison_.sameText)
                               : q(context_.pick("Differences: ", "不同之处：")) + QString::number(n));

    grid = new QTableView(this);
    // Tab leaves the table for the window's next control; arrows move between cells.
    grid->setTabKeyNavigation(false);
    grid->setObjectName("grid");
    grid->setAccessibleName(q(context_.pick("Differences", "差异")));
    // setModel() does not take ownership; the grid as parent is what deletes the model.
    grid->setModel(new DiffRowsModel(comparison_.rows, comparison_.captions, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 260);
    grid->setColumnWidth(1, 170);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setVisible(n != 0);

    cmdCopy = new QPushButton(q(context_.pick("&Copy as Text", "复制为文本(&C)")), this);
    cmdCopy->setObjectName("cmdCopy");
    cmdSave = new QPushButton(q(context_.pick("&Save as Text…", "另存为文本(&S)…")), this);
    cmdSave->setObjectName("cmdSave");
    cmdClose = new QPushButton(q(context_.pick("Close", "关闭")), this);
    cmdClose->setObjectName("cmdClose");
    // Enter closes the window unless another button has the focus.
    cmdClose->setDefault(true);
    connect(cmdCopy, &QPushButton::clicked, this, &frmCompare::CopyAsText);
    connect(cmdSave, &QPushButton::clicked, this, &frmCompare::SaveAsText);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdSave);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(lblSummary);
    layout->addWidget(grid, 1);
    // With the grid hidden nothing else takes the spare height, so the stretch keeps the labels at
    // the top.
    if (n == 0) layout->addStretch(1);
    layout->addLayout(buttons);
    resize(n == 0 ? QSize(480, 160) : QSize(720, 480));
}

// The heading comes first in both forms; then the sentence for no differences, or the table with
// its captions.
std::string frmCompare::text() const {
    std::string text = comparison_.heading + "\n";
    if (comparison_.rows.empty()) return text + comparison_.sameText + "\n";
    return text + DiffTableText(comparison_.rows, comparison_.captions);
}

void frmCompare::CopyAsText() { QApplication::clipboard()->setText(q(text())); }

void frmCompare::SaveAsText() {
    if (!context_.prompter) return;
    const std::optional<std::string> path =
        context_.prompter->chooseSaveFile({std::string(), kTextFilter, true});
    if (!path) return;
    // Kept in a local because the write needs a pointer and a size from one string; two calls of
    // text() would give two temporaries.
    const std::string content = text();
    if (std::optional<std::string> error = WriteFileAtomically(*path, content.data(), content.size()))
        context_.critical(*path + "\r\n" + *error);
}

}  // namespace radiocps
