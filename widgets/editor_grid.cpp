/*
 * Draws a text grid whose leading rows and columns are fixed, and edits its cells in place with a
 * widget the caller supplies. Cell numbers in the grid's own calls count the fixed rows and
 * columns, while the view and its selection see just the body, so calls crossing that line add or
 * subtract the fixed counts. The fixed cells are painted by two headers and a corner widget that
 * read the same model, widths and row height as the body. An edit runs from beginEdit through the
 * event filter to commit, escape or cancelEdit, with its cell and old text held in edit_. Two
 * flags guard it: editing_ marks an open edit, and committing_ stops a commit from starting inside
 * another.
 */
#include "widgets/editor_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "widgets/grid_text_model.h"

namespace radiocps {

namespace {

// The width of a column nobody has sized: 67 pixels at 96 dpi while a digit is at most 6 pixels
// wide.
constexpr int kDefaultColTwips = 1000;
constexpr int kTwipsPerInch = 1440;

// Draws just the right and bottom edges, so neighbouring cells share one line instead of showing
// two.
void paintFixedCell(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align,
                    const QColor& back, const QPalette& palette) {
    // A column of width 0 still comes through here; without this return its edge lines would land
    // on the neighbouring cell.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(r, back.isValid() ? QBrush(back) : palette.button());
    p.setPen(palette.color(QPalette::Mid));
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    // A cell with its own back color takes a text color chosen for that color, since the palette's
    // button text may not show on it.
    p.setPen(back.isValid() ? GridTextModel::textColorOn(back, palette)
                            : palette.color(QPalette::ButtonText));
    p.drawText(r.adjusted(2, 0, -2, 0), int(align), text);
}

}  // namespace

// Draws the fixed rows (horizontal) or fixed columns (vertical) as cells of the grid.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, EditorGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        // Fixed cells are captions: a click on them selects nothing, and dragging their edges does
        // not resize the body.
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setMinimumSize(0, 0);
    }

    // The view reserves this much room for the header, so it must agree with what paintSection
    // draws. Two fixed rows of 22 pixels give a height of 44; the other dimension is left at 0
    // because the view stretches the header along its cells.
    QSize sizeHint() const override {
        const GridTextModel* m = grid_->model_;
        if (orientation() == Qt::Horizontal)
            return {0, m->fixedRows() * grid_->verticalHeader()->defaultSectionSize()};
        int w = 0;
        for (int c = 0; c < m->fixedCols(); ++c) w += grid_->twipsToPixels(grid_->colWidth(c));
        return {w, 0};
    }

protected:
    // The view asks for one body column (or row) at a time, and this draws every fixed cell along
    // it. With one fixed column, section 0 is grid column 1.
    void paintSection(QPainter* p, const QRect& rect, int section) const override {
        const GridTextModel* m = grid_->model_;
        if (orientation() == Qt::Horizontal) {
            int col = section + m->fixedCols();
            int h = grid_->verticalHeader()->defaultSectionSize();
            for (int r = 0; r < m->fixedRows(); ++r)
                paintFixedCell(*p, QRect(rect.x(), rect.y() + r * h, rect.width(), h),
                               m->text(r, col), m->alignment(col), m->backColor(r, col), palette());
        } else {
            int row = section + m->fixedRows();
            int x = rect.x();
            for (int c = 0; c < m->fixedCols(); ++c) {
                int w = grid_->twipsToPixels(grid_->colWidth(c));
                paintFixedCell(*p, QRect(x, rect.y(), w, rect.height()), m->text(row, c),
                               m->alignment(c), m->backColor(row, c), palette());
                x += w;
            }
        }
    }

private:
    EditorGrid* grid_;
};

// The cells where fixed rows and fixed columns meet, over the view's corner.
class FixedCorner : public QWidget {
public:
    explicit FixedCorner(EditorGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    // Steps by the same widths and row height as the two headers, so the lines meet where the
    // corner ends.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const GridTextModel* m = grid_->model_;
        int h = grid_->verticalHeader()->defaultSectionSize();
        for (int r = 0; r < m->fixedRows(); ++r) {
            int x = 0;
            for (int c = 0; c < m->fixedCols(); ++c) {
                int w = grid_->twipsToPixels(grid_->colWidth(c));
                paintFixedCell(p, QRect(x, r * h, w, h), m->text(r, c), m->alignment(c),
                               m->backColor(r, c), palette());
                x += w;
            }
        }
    }

private:
    EditorGrid* grid_;
};

// The model is created ahead of the headers because their size hints read it.
EditorGrid::EditorGrid(QWidget* parent) : QTableView(parent), model_(new GridTextModel(this)) {
    hHeader_ = new FixedHeader(Qt::Horizontal, this);
    vHeader_ = new FixedHeader(Qt::Vertical, this);
    setHorizontalHeader(hHeader_);
    setVerticalHeader(vHeader_);
    corner_ = new FixedCorner(this);
    setModel(model_);
    setCornerButtonEnabled(false);
    // The view's own editing stays off, here and in edit(); an editor opens through beginEdit
    // alone.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Scrolling by item makes the scroll bar's value a row number, which setTopRow depends on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The fixed cells lie outside the body the view repaints, so a change to them has to repaint
    // the headers and the corner here.
    connect(model_, &GridTextModel::fixedCellsChanged, this, [this] {
        hHeader_->viewport()->update();
        vHeader_->viewport()->update();
        corner_->update();
    });
    applyRowHeight();
    applyFixedSizes();
}

EditorGrid::~EditorGrid() = default;

// --- size and content ---------------------------------------------------------------------

void EditorGrid::setRows(int rows) {
    // The edit ends before the shape changes: edit_ names a cell by number, and that cell may be
    // gone or have become fixed afterwards. The other reshaping setters do the same.
    cancelEdit();
    model_->reshape(rows, cols(), fixedRows(), fixedCols());
    applyFixedSizes();
}
int EditorGrid::rows() const { return model_->rows(); }

void EditorGrid::setCols(int cols) {
    cancelEdit();
    model_->reshape(rows(), cols, fixedRows(), fixedCols());
    // Sized by what the model now holds. Widths of dropped columns are forgotten: going from 10
    // columns to 5 and back gives the last five the default.
    colTwips_.resize(std::size_t(model_->cols()), kDefaultColTwips);
    applyFixedSizes();
}
int EditorGrid::cols() const { return model_->cols(); }

// The total number of rows stays as it is, so raising the fixed count takes rows away from the
// body.
void EditorGrid::setFixedRows(int n) {
    cancelEdit();
    model_->reshape(rows(), cols(), n, fixedCols());
    applyFixedSizes();
}
int EditorGrid::fixedRows() const { return model_->fixedRows(); }

void EditorGrid::setFixedCols(int n) {
    cancelEdit();
    model_->reshape(rows(), cols(), fixedRows(), n);
    applyFixedSizes();
}
int EditorGrid::fixedCols() const { return model_->fixedCols(); }

QString EditorGrid::textMatrix(int row, int col) const { return model_->text(row, col); }
void EditorGrid::setTextMatrix(int row, int col, const QString& text) {
    model_->setText(row, col, text);
}
void EditorGrid::beginUpdate() { model_->beginUpdate(); }
void EditorGrid::endUpdate() { model_->endUpdate(); }

// A reshape forgets the view's sizes: put widths, hidden columns, header sizes and the
// current cell back.
void EditorGrid::applyFixedSizes() {
    colTwips_.resize(std::size_t(model_->cols()), kDefaultColTwips);
    for (int c = fixedCols(); c < cols(); ++c) {
        int twips = colTwips_[std::size_t(c)];
        // A width of 0 means hidden. The real width is set just for shown columns, so a column
        // shown again gets its size from setColWidth.
        setColumnHidden(c - fixedCols(), twips == 0);
        if (twips > 0) setColumnWidth(c - fixedCols(), twipsToPixels(twips));
    }
    hHeader_->setVisible(fixedRows() > 0);
    vHeader_->setVisible(fixedCols() > 0);
    // With no current cell left, the first body cell becomes current, which also emits enterCell
    // through currentChanged. A body without cells keeps none.
    if (!currentIndex().isValid() && model_->rowCount() > 0 && model_->columnCount() > 0)
        selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::ClearAndSelect);
    updateGeometries();
}

// --- current cell -------------------------------------------------------------------------

QModelIndex EditorGrid::bodyIndex(int row, int col) const {
    // With one fixed row and one fixed column, grid cell (3, 2) is body index (2, 1). A fixed cell
    // gives a negative number.
    return model_->index(row - fixedRows(), col - fixedCols());
}

// Without a current cell this answers the first body row, so a caller cannot tell the two apart
// from the number.
int EditorGrid::row() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + fixedRows() : fixedRows();
}
int EditorGrid::col() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + fixedCols() : fixedCols();
}
void EditorGrid::setRow(int row) { setCurrentCell(row, col()); }
void EditorGrid::setCol(int col) { setCurrentCell(row(), col); }

// Cells without a valid body index are ignored, and setting the cell that is already current emits
// no second enterCell. Otherwise enterCell is emitted before this returns.
void EditorGrid::setCurrentCell(int row, int col) {
    QModelIndex i = bodyIndex(row, col);
    if (!i.isValid() || i == currentIndex()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

// rowAt gives -1 when no row lies at the top, as in an empty body; the first body row is answered
// then.
int EditorGrid::topRow() const {
    int r = rowAt(0);
    return (r < 0 ? 0 : r) + fixedRows();
}

void EditorGrid::setTopRow(int row) {
    // With one fixed row, row 5 sets the value 4. The scroll bar caps the value at its maximum, so
    // the last rows may end up lower than the top.
    verticalScrollBar()->setValue(std::max(0, row - fixedRows()));
}

// --- layout -------------------------------------------------------------------------------

int EditorGrid::twipsToPixels(int twips) const {
    // Widths were chosen for a small 8-point font whose digits are 6 pixels wide; widen
    // them as much as this font's digits are wider, so a full frequency still fits.
    double scale = std::max(1.0, fontMetrics().horizontalAdvance(QLatin1Char('0')) / 6.0);
    // The 0.5 rounds to the nearest pixel. At 96 dpi with digits 7 pixels wide, 1000 twips become
    // 1000 * 7/6 * 96/1440 = 77.8, so 78.
    return int(twips * scale * logicalDpiX() / kTwipsPerInch + 0.5);
}

// A width of 0 or less hides a body column. A fixed column has no section in the view, so its new
// width takes effect by laying out the headers and corner again.
void EditorGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols()) return;
    colTwips_[std::size_t(col)] = std::max(twips, 0);
    if (col >= fixedCols()) {
        setColumnHidden(col - fixedCols(), twips <= 0);
        if (twips > 0) setColumnWidth(col - fixedCols(), twipsToPixels(twips));
    } else {
        updateGeometries();
        viewport()->update();
    }
    // The edited cell may have moved or changed its width, and the editor does not follow by
    // itself.
    if (isEditing()) placeEditor();
}
int EditorGrid::colWidth(int col) const {
    return col >= 0 && col < int(colTwips_.size()) ? colTwips_[std::size_t(col)] : 0;
}

void EditorGrid::setRowHeight(int twips) {
    rowTwips_ = std::max(twips, 0);
    applyRowHeight();
}
int EditorGrid::rowHeightTwips() const { return rowTwips_; }
void EditorGrid::setRowHeightMin(int twips) {
    rowTwipsMin_ = std::max(twips, 0);
    applyRowHeight();
}

// The largest of three heights wins. At 96 dpi with digits 6 pixels wide, 240 twips are 16 pixels;
// a font 16 pixels high still makes the row 22.
void EditorGrid::applyRowHeight() {
    // Never lower than the font needs, so Chinese texts are not clipped.
    int px = std::max(
        {twipsToPixels(rowTwips_), twipsToPixels(rowTwipsMin_), fontMetrics().height() + 6});
    verticalHeader()->setMinimumSectionSize(0);
    // This one size serves the fixed rows too: the headers, the corner and cellRect multiply by
    // it.
    verticalHeader()->setDefaultSectionSize(px);
    updateGeometries();
}

void EditorGrid::setColAlignment(int col, Qt::Alignment alignment) {
    model_->setAlignment(col, alignment);
}
Qt::Alignment EditorGrid::colAlignment(int col) const { return model_->alignment(col); }

void EditorGrid::setVerticalScrollBarOnly(bool verticalOnly) {
    setHorizontalScrollBarPolicy(verticalOnly ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The rectangle is in the grid's own coordinates, not the viewport's, hence the viewport offset
// for body cells. A body cell scrolled out of sight gets a position outside the visible part, a
// hidden column a width of 0, and a cell outside the grid an empty rectangle.
QRect EditorGrid::cellRect(int row, int col) const {
    if (!model_->contains(row, col)) return {};
    int rowPx = verticalHeader()->defaultSectionSize();
    int x, y, w, h;
    if (col >= fixedCols()) {
        int s = col - fixedCols();
        x = viewport()->x() + horizontalHeader()->sectionViewportPosition(s);
        w = isColumnHidden(s) ? 0 : columnWidth(s);
    } else {
        // Fixed cells do not scroll, so their place is counted from the frame.
        x = frameWidth();
        for (int c = 0; c < col; ++c) x += twipsToPixels(colWidth(c));
        w = twipsToPixels(colWidth(col));
    }
    if (row >= fixedRows()) {
        int s = row - fixedRows();
        y = viewport()->y() + verticalHeader()->sectionViewportPosition(s);
        h = rowHeight(s);
    } else {
        y = frameWidth() + row * rowPx;
        h = rowPx;
    }
    return {x, y, w, h};
}

void EditorGrid::setCellBackColor(int row, int col, const QColor& color) {
    model_->setBackColor(row, col, color);
}
QColor EditorGrid::greyedCellColor() {
    // A quarter of the way from the background to the text: plainly apart from both, light or
    // dark, and the text stays readable on it.
    const QPalette palette = QApplication::palette();
    const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    // From white (255) to black (0) this gives 255 - 63 = 192.
    auto mix = [](int from, int to) { return from + (to - from) / 4; };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()),
                  mix(base.blue(), text.blue()));
}

QColor EditorGrid::cellBackColor(int row, int col) const { return model_->backColor(row, col); }

// Qt also calls this on its own, for instance when the grid is resized, so the corner and an open
// editor are put back in place here rather than by each caller.
void EditorGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (!corner_) return;  // still being built
    int w = vHeader_->isVisible() ? vHeader_->sizeHint().width() : 0;
    int h = hHeader_->isVisible() ? hHeader_->sizeHint().height() : 0;
    corner_->setGeometry(frameWidth(), frameWidth(), w, h);
    corner_->setVisible(w > 0 && h > 0);
    corner_->raise();
    if (isEditing()) placeEditor();
}

// --- grid events --------------------------------------------------------------------------

void EditorGrid::keyPressEvent(QKeyEvent* event) {
    // Handlers answer by setting fields of this struct, which works only if they run during the
    // emit; a queued connection would be too late.
    GridKey down{event->key(), event->modifiers(), {}, false};
    emit gridKeyDown(down);
    if (down.handled) {
        event->accept();
        return;
    }
    // Arrows and other keys without text skip the press signal and go straight to the view, which
    // moves the cell.
    const QString typed = event->text();
    if (!typed.isEmpty()) {
        GridKey press{event->key(), event->modifiers(), typed.at(0), false};
        emit gridKeyPress(press);
        // Printable keys never reach the view: its type-to-search would move the cell.
        if (press.handled || press.character.isNull() || typed.at(0).isPrint()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void EditorGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // Looked up after the view has handled the release. Outside the body cells both numbers are
    // -1, and gridClick is left out.
    QModelIndex i = indexAt(event->position().toPoint());
    int r = i.isValid() ? i.row() + fixedRows() : -1;
    int c = i.isValid() ? i.column() + fixedCols() : -1;
    emit gridMouseUp(event->button(), event->modifiers(), event->position().toPoint(), r, c);
    if (event->button() == Qt::LeftButton && i.isValid()) emit gridClick();
}

// Runs for moves by mouse, key or code alike, so enterCell reports them the same way.
void EditorGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) emit enterCell(row(), col());
}

void EditorGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (isEditing()) {
        // An open edit does not simply ride along with a scroll. Under Commit the text is stored,
        // though a refusal leaves the editor open; under the other policy the edit is dropped and
        // the cell keeps its text.
        if (scrollPolicy_ == ScrollPolicy::Commit) {
            commit(EditEnd::Scroll);
        } else {
            setEditorText(edit_.oldText);
            GridEdit e = edit_;
            closeEditor();
            emit editFinished(e.row, e.col, EditEnd::Scroll, false);
        }
    }
    emit gridScroll();
}

bool EditorGrid::edit(const QModelIndex&, EditTrigger, QEvent*) { return false; }

// --- in-place editing ---------------------------------------------------------------------

bool EditorGrid::beginEdit(QWidget* editor, std::optional<QChar> typed) {
    if (!editor || !currentIndex().isValid()) return false;
    // An edit still open is stored first; if its text is refused, that editor stays and the new
    // edit does not start.
    if (isEditing() && !commit(EditEnd::Call)) return false;
    // Scrolls before editing_ is set; later, scrollContentsBy would take this scroll for the
    // user's and end the new edit at once.
    scrollTo(currentIndex());
    // An editor is hidden after use, not deleted, so the same widget can serve many cells; this
    // setup is done when it first moves into the viewport. Drops are refused because they would
    // bypass the character filter.
    if (editor->parent() != viewport()) {
        editor->setParent(viewport());
        editor->installEventFilter(this);
        editor->setAcceptDrops(false);
    }
    // The old text is kept for three uses: telling whether anything changed, restoring after Esc,
    // and restoring after a refusal.
    edit_ = {row(), col(), text()};
    editor_ = editor;
    editing_ = true;
    placeEditor();
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->setFrame(false);
        // A typed character replaces the cell's text, with the caret behind it so typing goes on.
        // Otherwise the old text is selected, and the next key replaces it.
        if (typed) {
            box->setText(QString(*typed));
            box->deselect();
            box->setCursorPosition(int(box->text().size()));
        } else {
            box->setText(edit_.oldText);
            box->selectAll();
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int i = combo->findText(edit_.oldText);
        if (i >= 0) combo->setCurrentIndex(i);
    }
    // The editor is heard as the cell it edits: "RX Freq, Channel 5".
    QStringList spoken;
    for (const QString& part : {model_->columnName(edit_.col), model_->rowName(edit_.row)})
        if (!part.trimmed().isEmpty()) spoken << part.trimmed();
    editor->setAccessibleName(spoken.join(QStringLiteral(", ")));
    labelEditor(editor, editor->accessibleName());
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void EditorGrid::setRowNames(std::function<QString(int row)> names) {
    model_->setRowNames(std::move(names));
}

void EditorGrid::labelEditor(QWidget* editor, const QString& spoken) {
    // On this desktop a list's name is its value ("67.0"); the cell it edits comes from the
    // label whose buddy it is. The label stands beside the editor, shown but of no size, so a
    // screen reader takes it as showing and nothing is drawn.
    if (!editorLabel_) {
        editorLabel_ = new QLabel(viewport());
        editorLabel_->setObjectName("editorLabel");
        editorLabel_->setTextFormat(Qt::PlainText);
    }
    QString caption = spoken;
    // Doubled so that "R&D" does not turn its D into a shortcut. The accessible name below takes
    // the text undoubled, which is why the caption is a copy.
    editorLabel_->setText(caption.replace(u'&', QStringLiteral("&&")));  // no mnemonic
    editorLabel_->setAccessibleName(spoken);
    editorLabel_->setBuddy(editor);
    editorLabel_->setGeometry(QRect(editor->geometry().topLeft(), QSize(0, 0)));
    editorLabel_->show();
}

// Goes by the cell in edit_, not the current one. Both visualRect and the editor use viewport
// coordinates; an inset of 1 makes a 60 by 22 cell hold a 58 by 20 editor.
void EditorGrid::placeEditor() {
    if (!editor_) return;
    QRect r = visualRect(bodyIndex(edit_.row, edit_.col));
    editor_->setGeometry(r.adjusted(editorInset_, editorInset_, -editorInset_, -editorInset_));
}

QString EditorGrid::editorText() const {
    if (!editor_) return {};
    if (auto* box = qobject_cast<QLineEdit*>(editor_.data())) return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) return combo->currentText();
    return {};
}

void EditorGrid::setEditorText(const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(editor_.data())) {
        box->setText(text);
        box->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) {
        int i = combo->findText(text);
        if (i >= 0) combo->setCurrentIndex(i);
    }
}

// True means no edit is left in the way: none was open, or the text was stored. False means the
// text was refused, or this was called from within a running commit.
bool EditorGrid::commit(EditEnd how) {
    if (!isEditing()) return true;
    if (committing_) return false;
    // The handlers may show a message box, which takes the focus from the editor; the flag keeps
    // that loss of focus from starting a second commit.
    committing_ = true;
    const QString typed = editorText();
    EditVerdict verdict = EditVerdict::accept(typed);
    // Unchanged text skips the handler unless commitUnchanged_ asks for it, and is then accepted
    // as it stands.
    if ((typed != edit_.oldText || commitUnchanged_) && commitHandler_)
        verdict = commitHandler_(edit_, typed);
    if (verdict.accepted) {
        // Copied because code run before the signal may start another edit and overwrite edit_.
        GridEdit e = edit_;
        // Stores the verdict's text, not the typed one, so the handler can put a value into its
        // proper form.
        setTextMatrix(e.row, e.col, verdict.text);
        closeEditor();
        // Cleared before the signal, so a slot may open and commit the next edit.
        committing_ = false;
        if (how == EditEnd::Enter) setFocus(Qt::OtherFocusReason);
        emit editFinished(e.row, e.col, how, true);
        return true;
    }
    // Rejected: the old text goes back and the editor stays open; the message box takes the
    // focus only while it shows, so the user's click elsewhere still lands.
    setEditorText(edit_.oldText);
    if (rejectHandler_) rejectHandler_(verdict.message);
    committing_ = false;
    return false;
}

// Returns false just when a changed text is refused. A cell whose unchanged text breaks its own
// rules keeps that text and does not hold up the caller.
bool EditorGrid::commitBeforeStore() {
    if (!isEditing()) return true;
    if (editorText() != edit_.oldText) return commit(EditEnd::Call);
    // The cell's own text: its rules run, but refusing it would only trap the dialog.
    RejectHandler shown = std::exchange(rejectHandler_, nullptr);
    // The reject handler is set aside for this call, so a refusal shows no message.
    const bool stored = commit(EditEnd::Call);
    rejectHandler_ = std::move(shown);
    if (!stored) cancelEdit();
    return true;
}

// The old text goes back into the editor in either case. Under StayOpen that is the whole effect:
// the edit goes on and editFinished is not emitted.
void EditorGrid::escape() {
    setEditorText(edit_.oldText);
    if (escPolicy_ == EscPolicy::StayOpen) return;
    GridEdit e = edit_;
    closeEditor();
    setFocus(Qt::OtherFocusReason);
    emit editFinished(e.row, e.col, EditEnd::Escape, false);
}

// Leaves the cell as it was, since the editor's text reaches the model in commit alone.
void EditorGrid::cancelEdit() {
    if (!isEditing()) return;
    GridEdit e = edit_;
    closeEditor();
    emit editFinished(e.row, e.col, EditEnd::Call, false);
}

void EditorGrid::closeEditor() {
    // The flag and the pointer are cleared before the focus moves. Otherwise the event filter
    // would take the editor's loss of focus for the user leaving the cell and commit the edit
    // being closed.
    editing_ = false;
    if (!editor_) return;
    QWidget* w = editor_;
    editor_ = nullptr;
    // The focus comes back to the cell before the editor hides: a focused widget that hides
    // hands the focus to the window's next control (the band box), which a screen reader
    // would announce on the way.
    if (w->hasFocus()) setFocus(Qt::OtherFocusReason);
    w->hide();
    if (editorLabel_) {
        editorLabel_->setBuddy(nullptr);
        editorLabel_->hide();
    }
}

// Inserts at the caret, over any selection. "\t146.52\t88.5" inserts "146.52".
void EditorGrid::filteredInsert(QLineEdit* box, const QString& text) {
    // A cell holds one value: the first of the clipboard's. A tab ends it as a line break
    // does (the next cell of a copied spreadsheet row, not more of this one); separators
    // before it are passed over, as they always were.
    auto separator = [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; };
    qsizetype start = 0;
    while (start < text.size() && separator(text[start])) ++start;
    qsizetype end = start;
    while (end < text.size() && !separator(text[end])) ++end;
    // Every inserted character lays the box out again: a line longer than any cell's text
    // would keep the program busy for minutes, so no more than that is taken.
    constexpr int kLongestCellText = 256;
    // Counts characters put in; those the filter refuses use up none of it.
    int room = kLongestCellText;
    for (QChar c : QStringView(text).sliced(start, end - start)) {
        if (room == 0) break;
        if (!c.isPrint()) continue;
        // Asked anew for each character with the box as it then stands, so a filter can judge by
        // what is already in it, such as refusing a second point.
        std::optional<QChar> kept = charFilter_ ? charFilter_(c, edit_, *box) : c;
        if (kept && !kept->isNull()) {
            box->insert(QString(*kept));
            --room;
        }
    }
}

void EditorGrid::showFilteredContextMenu(QLineEdit* box, const QPoint& globalPos) {
    QMenu* menu = box->createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // Cuts the menu's own paste, which would insert the clipboard unfiltered. The box is
            // the new connection's context, so the connection ends with it.
            a->disconnect();
            connect(a, &QAction::triggered, box,
                    [this, box] { filteredInsert(box, QApplication::clipboard()->text()); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool EditorGrid::eventFilter(QObject* watched, QEvent* event) {
    // The editor keeps this filter while hidden between edits, so its events count only while it
    // is the open one.
    if (watched != editor_.data() || !editing_) return QTableView::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(editor_.data());
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The key is swallowed even if the text is refused, so it does not go on to a
                // default button of the window.
                commit(EditEnd::Enter);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                escape();
                return true;
            }
            // Runs without a character filter too, because filteredInsert also cuts the clipboard
            // to one value.
            if (box && key->matches(QKeySequence::Paste)) {
                filteredInsert(box, QApplication::clipboard()->text());
                return true;
            }
            const QString t = key->text();
            if (box && charFilter_ && !t.isEmpty() && t.at(0).isPrint()) {
                // Pass the character through unchanged, or insert the filter's own.
                if (t.size() == 1) {
                    std::optional<QChar> kept = charFilter_(t.at(0), edit_, *box);
                    // An accepted character is left to the box, which types it as usual. Backspace
                    // and other keys without printable text do not get this far.
                    if (kept && *kept == t.at(0)) return false;
                    if (kept && !kept->isNull()) box->insert(QString(*kept));
                    return true;
                }
                filteredInsert(box, t);
                return true;
            }
            return false;
        }
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            // Text still being composed passes through; the filter sees it once the input method
            // commits it.
            if (box && charFilter_ && !im->commitString().isEmpty()) {
                filteredInsert(box, im->commitString());
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu:
            if (box && charFilter_) {
                showFilteredContextMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // The selection-clipboard paste would bypass the filter.
            return box && charFilter_ &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        // Tab or a click elsewhere stores the text. The event still reaches the box, so a refusal
        // does not stop the focus from moving.
        case QEvent::FocusOut: {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup (the editor's own list or menu) or another window taking over is not
            // leaving the cell.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                !committing_)
                commit(EditEnd::FocusLost);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace radiocps
