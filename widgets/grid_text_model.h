#pragma once
// The cell texts of an EditorGrid, kept once. The view sees only the scrollable cells
// (rows from fixedRows, columns from fixedCols); the fixed cells are drawn by the grid's
// headers from the same store.

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>
#include <QString>
#include <functional>
#include <vector>

namespace radiocps {

class GridTextModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTextModel(QObject* parent = nullptr);

    // Whole-grid shape; texts of cells that stay inside the new shape are kept.
    void reshape(int rows, int cols, int fixedRows, int fixedCols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    bool contains(int row, int col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }

    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QColor backColor(int row, int col) const;
    // Of the palette's text and base colours, the one that stands out more on `back`.
    static QColor textColorOn(const QColor& back, const QPalette& palette);
    void setBackColor(int row, int col, const QColor& color);
    Qt::Alignment alignment(int col) const;
    void setAlignment(int col, Qt::Alignment alignment);

    // How a screen reader names a row ("Channel 5" where the header cell shows "5"); none:
    // the header cell's text.
    void setRowNames(std::function<QString(int row)> names) { rowNames_ = std::move(names); }
    // The spoken name of a row, and of a column (its header cell's text).
    QString rowName(int row) const;
    QString columnName(int col) const;

    // Between these, changes are not announced one by one; the end announces them all.
    void beginUpdate() { ++batch_; }
    void endUpdate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void fixedCellsChanged();

private:
    std::size_t slot(int row, int col) const { return std::size_t(row) * cols_ + col; }
    void announce(int row, int col);

    int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
    std::vector<QString> texts_;
    std::vector<QColor> backs_;  // empty until a cell gets a colour
    std::vector<Qt::Alignment> alignments_;
    std::function<QString(int row)> rowNames_;
    int batch_ = 0;
    bool batchDirty_ = false;
};

}  // namespace radiocps
