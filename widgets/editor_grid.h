#pragma once
// EditorGrid: the table every list editor of the program shows, with its in-place editor.
//
// Cells are addressed as the radio's lists are drawn: row 0 / column 0 are usually fixed
// header cells, data starts at (fixedRows, fixedCols). Every cell holds plain text; the
// grid keeps the texts once, in its model, and draws from there.
//
//   auto* grid = new EditorGrid(this);
//   grid->setRows(17); grid->setCols(4); grid->setFixedRows(1); grid->setFixedCols(1);
//   grid->setColWidth(0, 590);                       // twips; 0 hides the column
//   grid->setTextMatrix(0, 1, "ID");
//   grid->setVerticalScrollBarOnly(true);
//
//   auto* box = new QLineEdit;                       // the grid takes it over
//   grid->setCommitHandler([&](const GridEdit& e, QString text) -> EditVerdict {
//       if (text.size() == 1) return EditVerdict::reject("Invalid format!");
//       model.store(e.row, e.col, text.toStdString());   // into the image
//       return EditVerdict::accept(text);            // shown in the cell
//   });
//   grid->setRejectHandler([&](const QString& msg) { prompter.warn(msg.toStdString()); });
//   grid->setCharFilter([](QChar c, const GridEdit&, const QLineEdit&) -> std::optional<QChar> {
//       return c.isDigit() ? std::optional<QChar>(c) : std::nullopt;   // discard the rest
//   });
//   connect(grid, &EditorGrid::gridClick, [=] { grid->beginEdit(box); });
//   connect(grid, &EditorGrid::gridKeyPress, [=](GridKey& k) { grid->beginEdit(box, k.character);
//   });
//
// The in-place editor commits on Enter, when it loses the focus, when commitEdit() is called
// (before a save) and, by default, when the grid scrolls (ScrollPolicy::Cancel undoes it
// instead). Every commit asks the commit handler, also for a text the user did not change. A
// rejected text shows its message through the reject handler, the old text goes back into the
// editor, and the editor stays open without holding the focus. Esc puts the old text back and
// closes the editor or leaves it open (EscPolicy).

#include <QColor>
#include <QHeaderView>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QComboBox;

namespace radiocps {

class GridTextModel;
class FixedHeader;
class FixedCorner;

// The open edit: the remembered cell and the text it held when the editor opened.
struct GridEdit {
    int row = -1;
    int col = -1;
    QString oldText;
};

struct EditVerdict {
    bool accepted = true;
    QString text;     // accepted: what the cell shows
    QString message;  // rejected: why
    static EditVerdict accept(QString text) { return {true, std::move(text), {}}; }
    static EditVerdict reject(QString message) { return {false, {}, std::move(message)}; }
};

// How an edit ended, for editors that move on afterwards (Enter moves to the next column).
enum class EditEnd { Enter, FocusLost, Scroll, Call, Escape };

// A key on the grid. KeyDown: set handled to swallow the key. KeyPress: set character to
// another one, or to a null QChar to discard it.
struct GridKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QChar character;
    bool handled = false;
};

enum class EscPolicy { Close, StayOpen };
enum class ScrollPolicy { Commit, Cancel };

class EditorGrid : public QTableView {
    Q_OBJECT
public:
    explicit EditorGrid(QWidget* parent = nullptr);
    ~EditorGrid() override;

    // --- size and content ---------------------------------------------------------------
    void setRows(int rows);
    int rows() const;
    void setCols(int cols);
    int cols() const;
    void setFixedRows(int n);
    int fixedRows() const;
    void setFixedCols(int n);
    int fixedCols() const;

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Many cells at once: one repaint at the end. Nestable.
    void beginUpdate();
    void endUpdate();

    // --- current cell ---------------------------------------------------------------------
    int row() const;
    int col() const;
    void setRow(int row);  // fixed rows and columns cannot become current
    void setCol(int col);
    void setCurrentCell(int row, int col);
    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString& text) { setTextMatrix(row(), col(), text); }

    // First scrollable row shown; setting it scrolls as far as the grid allows.
    int topRow() const;
    void setTopRow(int row);

    // --- layout ---------------------------------------------------------------------------
    // Widths and heights in twips (1/1440 inch); a width of 0 hides the column.
    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    void setRowHeight(int twips);
    int rowHeightTwips() const;
    void setRowHeightMin(int twips);
    // Columns are centred unless told otherwise.
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;
    void setVerticalScrollBarOnly(bool verticalOnly);

    // Geometry of a cell inside the grid widget, in pixels (fixed cells included).
    QRect cellRect(int row, int col) const;
    QRect currentCellRect() const { return cellRect(row(), col()); }

    // How a screen reader names a row ("Channel 5"); by default the text of its header cell.
    void setRowNames(std::function<QString(int row)> names);

    // The back colour of a cell that cannot be edited, from the palette in force (a fixed grey
    // would hide light text on a dark desktop).
    static QColor greyedCellColor();

    // Back colour of a cell; an invalid colour is the normal background. Its text is drawn in
    // whichever of the palette's text and base colours stands out more against it.
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;

    // Pixels for twips on this screen.
    int twipsToPixels(int twips) const;

    // --- in-place editing -----------------------------------------------------------------
    using CommitHandler = std::function<EditVerdict(const GridEdit&, const QString& text)>;
    using RejectHandler = std::function<void(const QString& message)>;
    using CharFilter =
        std::function<std::optional<QChar>(QChar, const GridEdit&, const QLineEdit&)>;

    void setCommitHandler(CommitHandler handler) { commitHandler_ = std::move(handler); }
    void setRejectHandler(RejectHandler handler) { rejectHandler_ = std::move(handler); }
    // Applies to typed and pasted characters of line-edit editors.
    void setCharFilter(CharFilter filter) { charFilter_ = std::move(filter); }
    void setEscPolicy(EscPolicy policy) { escPolicy_ = policy; }
    void setScrollPolicy(ScrollPolicy policy) { scrollPolicy_ = policy; }
    // By default every commit asks the commit handler, the text changed or not, so its rules
    // also hold for a text the cell already had (an empty tone empties its partner, a code of
    // the wrong length is refused). Off: an unchanged text closes the editor unasked.
    void setCommitUnchanged(bool ask) { commitUnchanged_ = ask; }

    // Opens the editor (a QLineEdit or a QComboBox, re-parented into the grid) over the
    // current cell. A line edit gets the cell text selected, or the typed character with the
    // caret after it; a combo box selects the entry with the cell's text. Which cells may
    // be edited (greyed ones, hidden columns) is the caller's to decide; the grid refuses
    // only when there is no current cell. An edit open elsewhere is committed first.
    // Returns whether the editor opened.
    bool beginEdit(QWidget* editor, std::optional<QChar> typed = std::nullopt);
    // Places the open editor over its cell again, with an inset in pixels on each side.
    void setEditorInset(int pixels) { editorInset_ = pixels; }
    bool isEditing() const { return editor_ != nullptr && editing_; }
    QWidget* editor() const { return isEditing() ? editor_.data() : nullptr; }
    const GridEdit& edit() const { return edit_; }
    QString editorText() const;
    void setEditorText(const QString& text);

    // Commits the open edit (as on leaving it); true when nothing was open or it was stored.
    bool commitEdit() { return commit(EditEnd::Call); }
    // Before a dialog stores its cells (OK). A refused text the user typed is refused as ever
    // (false: the dialog stays, the old text is back in the editor); a refused text the cell
    // already held closes the editor without a message and the cell keeps it, so OK can
    // always close.
    bool commitBeforeStore();
    // Puts the old text back and closes the editor, storing nothing.
    void cancelEdit();

    GridTextModel* textModel() const { return model_; }

signals:
    void gridClick();
    void gridKeyDown(radiocps::GridKey& key);
    void gridKeyPress(radiocps::GridKey& key);
    void gridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                     int row, int col);
    void enterCell(int row, int col);
    void gridScroll();
    // After an edit closed (stored, or abandoned by Esc).
    void editFinished(int row, int col, radiocps::EditEnd how, bool stored);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool commit(EditEnd how);
    void escape();
    void closeEditor();
    void placeEditor();
    void labelEditor(QWidget* editor, const QString& spoken);
    void filteredInsert(QLineEdit* box, const QString& text);
    void showFilteredContextMenu(QLineEdit* box, const QPoint& globalPos);
    QModelIndex bodyIndex(int row, int col) const;
    void applyRowHeight();
    void applyFixedSizes();

    GridTextModel* model_;
    FixedHeader* hHeader_ = nullptr;
    FixedHeader* vHeader_ = nullptr;
    FixedCorner* corner_ = nullptr;
    std::vector<int> colTwips_;
    int rowTwips_ = 240;
    int rowTwipsMin_ = 0;

    QPointer<QWidget> editor_;
    // The open editor's label for screen readers: a list is heard by its label, not its name.
    QLabel* editorLabel_ = nullptr;
    bool editing_ = false;
    bool committing_ = false;
    GridEdit edit_;
    int editorInset_ = 0;
    CommitHandler commitHandler_;
    RejectHandler rejectHandler_;
    CharFilter charFilter_;
    EscPolicy escPolicy_ = EscPolicy::Close;
    ScrollPolicy scrollPolicy_ = ScrollPolicy::Commit;
    bool commitUnchanged_ = true;
    friend class FixedHeader;
    friend class FixedCorner;
};

}  // namespace radiocps
