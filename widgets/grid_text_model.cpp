/*
 * Stores the cells of a table in one row-major array that covers fixed and scrollable cells alike,
 * and presents the scrollable part to Qt's views. Setters and text lookups take whole-grid
 * coordinates, while Qt's indexes and header sections count from the first scrollable cell, so the
 * overrides add the fixed counts and the change signals subtract them. A changed text or colour
 * goes through announce, which picks the signal or, inside a batch, just marks it dirty for
 * endUpdate. Reshaping resets the model at once, even during a batch.
 */
#include "widgets/grid_text_model.h"

#include <QBrush>
#include <QGuiApplication>
#include <cstdlib>
#include <algorithm>

namespace radiocps {

namespace {
// Gives text() something that outlives the call to refer to when the cell is outside the grid.
const QString kEmpty;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
}  // namespace

GridTextModel::GridTextModel(QObject* parent) : QAbstractTableModel(parent) {}

// Negative sizes become 0 and the fixed counts are cut to the new shape, so rowCount and
// columnCount cannot go negative. Colours are carried over only if some were stored.
void GridTextModel::reshape(int rows, int cols, int fixedRows, int fixedCols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    fixedRows = std::clamp(fixedRows, 0, rows);
    fixedCols = std::clamp(fixedCols, 0, cols);
    beginResetModel();
    std::vector<QString> texts(std::size_t(rows) * cols);
    std::vector<QColor> backs(backs_.empty() ? 0 : texts.size());
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            // slot() still computes with the old cols_ here, so the members must not change before
            // the copy is done. Going from 3 to 4 columns, cell (1, 2) moves from slot 5 to slot
            // 6.
            texts[std::size_t(r) * cols + c] = std::move(texts_[slot(r, c)]);
            if (!backs.empty()) backs[std::size_t(r) * cols + c] = backs_[slot(r, c)];
        }
    texts_ = std::move(texts);
    backs_ = std::move(backs);
    // Remaining columns keep their alignment and added ones start centred; a column cut off here
    // loses its setting.
    alignments_.resize(std::size_t(cols), kCentred);
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
    endResetModel();
    emit fixedCellsChanged();
}

// The reference points into the store, so it must not be held across a reshape.
const QString& GridTextModel::text(int row, int col) const {
    return contains(row, col) ? texts_[slot(row, col)] : kEmpty;
}

void GridTextModel::setText(int row, int col, const QString& text) {
    if (!contains(row, col)) return;
    QString& cell = texts_[slot(row, col)];
    // An equal text is dropped here, so rewriting a whole list repaints just the cells that
    // differ.
    if (cell == text) return;
    cell = text;
    announce(row, col);
}

QColor GridTextModel::backColor(int row, int col) const {
    if (!contains(row, col) || backs_.empty()) return {};
    return backs_[slot(row, col)];
}

void GridTextModel::setBackColor(int row, int col, const QColor& color) {
    if (!contains(row, col)) return;
    if (backs_.empty()) {
        // Clearing a colour when none was ever set need not allocate the array.
        if (!color.isValid()) return;
        backs_.resize(texts_.size());
    }
    if (backs_[slot(row, col)] == color) return;
    backs_[slot(row, col)] = color;
    announce(row, col);
}

Qt::Alignment GridTextModel::alignment(int col) const {
    return col >= 0 && col < cols_ ? alignments_[std::size_t(col)] : kCentred;
}

void GridTextModel::setAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= cols_) return;
    alignments_[std::size_t(col)] = alignment;
    if (batch_ > 0) {
        batchDirty_ = true;
        return;
    }
    // Without body rows, or for a fixed column, there is no valid index range to report, so only
    // the fixed cells are announced.
    if (col < fixedCols_ || rowCount() == 0) {
        emit fixedCellsChanged();
    } else {
        emit dataChanged(index(0, col - fixedCols_), index(rowCount() - 1, col - fixedCols_));
        // The column's header cells share its alignment and have to be redrawn too.
        emit fixedCellsChanged();
    }
}

void GridTextModel::endUpdate() {
    // Only the outermost call announces: with two begins, the first end lowers the count to 1 and
    // returns, leaving the dirty mark for the second. A surplus call is ignored.
    if (batch_ == 0 || --batch_ > 0 || !batchDirty_) return;
    batchDirty_ = false;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit fixedCellsChanged();
}

void GridTextModel::announce(int row, int col) {
    if (batch_ > 0) {
        batchDirty_ = true;
        return;
    }
    if (row < fixedRows_ || col < fixedCols_) {
        emit fixedCellsChanged();
    } else {
        // With one fixed row and one fixed column, grid cell (3, 2) is index (2, 1) for the view.
        QModelIndex i = index(row - fixedRows_, col - fixedCols_);
        emit dataChanged(i, i);
    }
}

int GridTextModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : rows_ - fixedRows_;
}

int GridTextModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_ - fixedCols_;
}

QVariant GridTextModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    int row = index.row() + fixedRows_, col = index.column() + fixedCols_;
    switch (role) {
        case Qt::DisplayRole:
            return text(row, col);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(col));
        case Qt::BackgroundRole: {
            QColor c = backColor(row, col);
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::ForegroundRole: {
            QColor c = backColor(row, col);
            // A text colour is supplied only for cells with their own background; others leave the
            // choice to the view. The palette is read on each request, so a changed desktop
            // palette is picked up at the next paint.
            return c.isValid() ? QVariant(QBrush(textColorOn(c, QGuiApplication::palette())))
                               : QVariant();
        }
        default:
            return {};
    }
}

QColor GridTextModel::textColorOn(const QColor& back, const QPalette& palette) {
    const QColor text = palette.color(QPalette::Text), base = palette.color(QPalette::Base);
    const int l = back.lightness();
    // On a back of lightness 200, text 0 is 200 away and base 255 is 55 away, so text wins; on a
    // back of 60 it is 60 against 195 and base wins. A tie goes to text.
    return std::abs(text.lightness() - l) >= std::abs(base.lightness() - l) ? text : base;
}

QString GridTextModel::rowName(int row) const {
    if (rowNames_) return rowNames_(row);
    return fixedCols_ > 0 ? text(row, 0) : QString();
}

QString GridTextModel::columnName(int col) const {
    return fixedRows_ > 0 ? text(0, col) : QString();
}

QVariant GridTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Answered before the display text, because the spoken row name can come from the callback and
    // differ from what the header cell shows.
    if (role == Qt::AccessibleTextRole) {
        return orientation == Qt::Horizontal ? columnName(section + fixedCols_)
                                             : rowName(section + fixedRows_);
    }
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return fixedRows_ > 0 ? text(0, section + fixedCols_) : QVariant();
    return fixedCols_ > 0 ? text(section + fixedRows_, 0) : QVariant();
}

Qt::ItemFlags GridTextModel::flags(const QModelIndex& index) const {
    // Cells are selectable but never edited through the view: the grid's own editor does it.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace radiocps
