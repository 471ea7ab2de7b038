/*
 * Runs a modal window that shows the image as a table of hexadecimal bytes, with an address box
 * that jumps to a byte. Edits pass from the grid's commit handler into the window's own model, and
 * context_.image is written when OK is clicked. Grid and address box follow each other: entering a
 * cell shows its address and value, and a new address moves the grid and opens the cell. OK has to
 * commit an open cell edit before it stores the model, or the last byte typed would be missing.
 */
#include "editors/memory/frm_memory_map.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "widgets/char_rule.h"
#include "widgets/editor_grid.h"

namespace radiocps {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kVisibleDataRows = 16;

// Turns a key code into the digit it types, always in upper case because Qt has one code per
// letter key: Key_C minus Key_A is 2, which gives 'C'. Other keys give nullopt.
std::optional<QChar> hexKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QChar('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_F) return QChar('A' + (key - Qt::Key_A));
    return std::nullopt;
}

}  // namespace

FrmMemoryMap::FrmMemoryMap(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), model_(context.image) {
    setObjectName("frmMemoryMap");
    setWindowTitle("Memory Map");
    setModal(true);

    grid_ = new EditorGrid(this);
    grid_->setObjectName("msgMemory");
    grid_->setRows(MemoryMapModel::kRows);
    grid_->setCols(MemoryMapModel::kCols);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->setVerticalScrollBarOnly(true);
    grid_->setScrollPolicy(ScrollPolicy::Cancel);
    grid_->setEscPolicy(EscPolicy::Close);

    txtMemory_ = new QLineEdit;
    txtMemory_->setObjectName("txtMemory");
    txtMemory_->setAlignment(Qt::AlignCenter);
    txtMemory_->setParent(this);  // the grid takes it over when it first opens
    txtMemory_->hide();
    // A cell takes two digits. With "3F" in the box and nothing selected a third digit is refused;
    // with a selection it is let in, since it replaces text.
    grid_->setCharFilter(
        [](QChar c, const GridEdit&, const QLineEdit& box) -> std::optional<QChar> {
            const char hex = MemoryMapModel::hexCharacter(c.unicode());
            if (!hex || (box.text().size() >= 2 && !box.hasSelectedText())) return std::nullopt;
            return QChar(hex);
        });
    // The byte goes into the window's model and not yet into the image. The cell then shows the
    // model's text, so an entry the model reads in its own way appears as it was stored.
    grid_->setCommitHandler([this](const GridEdit& e, const QString& text) {
        model_.commit(e.row, e.col, text.toStdString());
        return EditVerdict::accept(q(model_.text(e.row, e.col)));
    });
    connect(grid_, &EditorGrid::gridClick, this, [this] { openEditor(); });
    connect(grid_, &EditorGrid::gridKeyDown, this, &FrmMemoryMap::onGridKeyDown);
    connect(grid_, &EditorGrid::editFinished, this, &FrmMemoryMap::onEditFinished);
    connect(grid_, &EditorGrid::enterCell, this, &FrmMemoryMap::showCell);

    txtAddr_ = new QLineEdit(this);
    txtAddr_->setObjectName("TxtAddr");
    txtAddr_->setMaxLength(4);
    txtAddr_->setAlignment(Qt::AlignCenter);
    txtAddr_->installEventFilter(this);
    // Pasted and dropped addresses are held to the hexadecimal digits as typed ones are.
    HoldToCharRule(txtAddr_, [](QChar c) -> std::optional<QChar> {
        if (const char hex = MemoryMapModel::hexCharacter(c.unicode())) return QChar(hex);
        return std::nullopt;
    });
    txtAddr_->setAccessibleName(QString::fromUtf8(context_.pick("Address", "地址")));
    txtAddr_->setAccessibleDescription(QString::fromUtf8(
        context_.pick("Four hexadecimal digits; the byte there is shown after the equals sign",
                      "四位十六进制数字；该地址的字节显示在等号之后")));
    auto* equals = new QLabel("=", this);
    equals->setObjectName("Label1");
    lblValue_ = new QLabel(this);
    lblValue_->setObjectName("LblValue");
    lblValue_->setAlignment(Qt::AlignCenter);
    lblValue_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const int fieldWidth = fontMetrics().horizontalAdvance("00000") + 16;
    txtAddr_->setFixedWidth(fieldWidth);
    lblValue_->setFixedWidth(fieldWidth);

    ok_ = new QPushButton("&OK", this);
    ok_->setObjectName("cmdOK");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("cmdCancel");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would click one of
    // them. Enter edits cells and confirms addresses here, so it must not close the window.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The text of an open cell lives in the box alone until it is committed, so this comes
        // before the model is written back.
        grid_->commitEdit();
        model_.StoreInto(context_.image);
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(txtAddr_);
    bottom->addWidget(equals);
    bottom->addWidget(lblValue_);
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(grid_);
    outer->addLayout(bottom);
    // Ties the window to the size its contents ask for, so the size layoutGrid gives the grid
    // decides the size of the whole window, and the user cannot drag it larger.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    fillGrid();
    layoutGrid();
    grid_->setCurrentCell(1, 1);
    // Called directly so that the address and value are filled in at the start even if setting the
    // current cell announces no move.
    showCell(1, 1);
}

// Writes the headers from row 0 and column 0 of the model, and the bytes as two digits each. The
// update bracket keeps the grid from treating thousands of cell changes one by one, so beginUpdate
// and endUpdate must stay paired.
void FrmMemoryMap::fillGrid() {
    grid_->beginUpdate();
    for (int c = 0; c < MemoryMapModel::kCols; ++c) {
        grid_->setColAlignment(c, Qt::AlignCenter);
        grid_->setTextMatrix(0, c, q(model_.text(0, c)));
    }
    static const QString kHex = "0123456789ABCDEF";
    for (int r = 1; r < MemoryMapModel::kRows; ++r) {
        grid_->setTextMatrix(r, 0, q(model_.text(r, 0)));
        for (int c = 1; c < MemoryMapModel::kCols; ++c) {
            const std::uint8_t b = model_.byteAt(r, c);
            // The high four bits give the first digit and the low four the second: 0x3F gives
            // kHex[3] and kHex[15], which is "3F".
            const QChar digits[2] = {kHex[b >> 4], kHex[b & 15]};
            grid_->setTextMatrix(r, c, QString(digits, 2));
        }
    }
    grid_->endUpdate();
}

void FrmMemoryMap::layoutGrid() {
    // The width is shared in 19 parts: two for the row headers, one for each byte column and
    // one for the scroll bar. A part fits a byte comfortably.
    const int partPx = fontMetrics().horizontalAdvance("WW") + 12;
    // Pixels to twips, rounded to the nearest: 40 pixels at 96 dpi give 600.
    const int partTwips = (partPx * 1440 + logicalDpiX() / 2) / logicalDpiX();
    grid_->setColWidth(0, 2 * partTwips);
    for (int c = 1; c < MemoryMapModel::kCols; ++c) grid_->setColWidth(c, partTwips);
    // A cell rectangle without height would make the grid collapse, so the part width stands in
    // for the row height.
    const int rowPx = grid_->cellRect(1, 1).height() > 0 ? grid_->cellRect(1, 1).height() : partPx;
    const int scrollBar = grid_->verticalScrollBar()->sizeHint().width();
    int columnsPx = 0;
    // Added up from the grid's own conversion back to pixels, so that rounding per column cannot
    // leave the last one partly hidden.
    for (int c = 0; c < MemoryMapModel::kCols; ++c)
        columnsPx += grid_->twipsToPixels(grid_->colWidth(c));
    QSize wanted(columnsPx + scrollBar + 2 * grid_->frameWidth(),
                 (kVisibleDataRows + 1) * rowPx + 7);
    // On a small or scaled screen (200 %) the grid gives way and scrolls both ways; the address
    // box and OK and Cancel stay in sight.
    if (const QScreen* screen = this->screen()) {
        const QSize margins(4 * rowPx, 8 * rowPx);  // window frame, layout, the bottom line
        // The lower bound keeps the size usable when the margins take up nearly the whole screen.
        // With rows of 20 and parts of 40 pixels, 800 by 400 available leaves 720 by 240; the
        // wanted height of 17 * 20 + 7 = 347 does not fit and is cut to 240.
        const QSize room = (screen->availableGeometry().size() - margins)
                               .expandedTo(QSize(8 * partPx, 4 * rowPx));
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
            grid_->setVerticalScrollBarOnly(false);
            wanted = wanted.boundedTo(room);
        }
    }
    grid_->setFixedSize(wanted);
}

void FrmMemoryMap::showCell(int row, int col) {
    txtAddr_->setText(q(MemoryMapModel::addressText(row, col)));
    lblValue_->setText(q(model_.decimalValue(row, col)));
}

void FrmMemoryMap::openEditor(std::optional<QChar> typed) { grid_->beginEdit(txtMemory_, typed); }

// Enter opens the cell with its present text, a hexadecimal digit opens it with that digit typed.
// Other keys stay unhandled and are left to the grid.
void FrmMemoryMap::onGridKeyDown(GridKey& key) {
    // The keypad's separator key opens the editor as Enter does, as it types the point in
    // the channel table.
    const bool separator = key.key == Qt::Key_Comma && (key.modifiers & Qt::KeypadModifier);
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || separator) {
        key.handled = true;
        openEditor();
        return;
    }
    if (auto hex = hexKey(key.key)) {
        key.handled = true;
        openEditor(*hex);
    }
}

// After Enter the model works out the following cell by changing row and col in place. An edit
// that ended in another way does not move the current cell.
void FrmMemoryMap::onEditFinished(int row, int col, EditEnd how, bool) {
    if (how != EditEnd::Enter) return;
    MemoryMapModel::cellAfterEnter(row, col);
    grid_->setCurrentCell(row, col);
}

// Goes to the address in the box, after writing it back in normalised form. Runs on Enter and when
// the box loses the focus.
void FrmMemoryMap::jump() {
    const QString address = q(MemoryMapModel::normaliseAddress(txtAddr_->text().toStdString()));
    txtAddr_->setText(address);
    // Leaving the box with its address unchanged must not move the grid or open an editor.
    if (address == rememberedAddress_) return;
    // Set before the grid moves: if opening the cell editor takes the focus from the box, FocusOut
    // calls jump again, and the comparison above ends that second call.
    rememberedAddress_ = address;
    const std::string a = address.toStdString();
    const int row = MemoryMapModel::rowOfAddress(a), col = MemoryMapModel::colOfAddress(a);
    grid_->setCurrentCell(row, col);
    // Moving the current cell can run showCell, which fills both fields in its own way. These two
    // lines come afterwards so that the address stays and the label shows the cell's text.
    txtAddr_->setText(address);
    lblValue_->setText(q(model_.text(row, col)));
    grid_->setTopRow(row);
    openEditor();
}

// Watches the address box. Returning false passes the event on to the box, true ends it here.
bool FrmMemoryMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtAddr_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            // The address at this moment is what Escape restores and what jump compares with to
            // see whether anything was changed.
            rememberedAddress_ = txtAddr_->text();
            txtAddr_->selectAll();
            // The click that brought the focus places the caret afterwards: select again
            // when its button comes up, so that typing replaces the address.
            selectOnRelease_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            return false;
        case QEvent::MouseButtonRelease:
            if (selectOnRelease_) {
                selectOnRelease_ = false;
                txtAddr_->selectAll();
            }
            return false;
        case QEvent::FocusOut:
            // A popup such as the box's context menu takes the focus for a moment while the user
            // is still working in the box, so it does not count as leaving.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) jump();
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                jump();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                txtAddr_->setText(rememberedAddress_);
                txtAddr_->selectAll();
                // Ending the event here keeps Escape from reaching the dialog, which would close
                // on it.
                return true;
            }
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return false;
            if (key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Left ||
                key->key() == Qt::Key_Right || key->key() == Qt::Key_Home ||
                key->key() == Qt::Key_End || key->key() == Qt::Key_Tab ||
                key->key() == Qt::Key_Backtab)
                return false;
            const QString text = key->text();
            const char hex =
                text.size() == 1 ? MemoryMapModel::hexCharacter(text.at(0).unicode()) : 0;
            // insert replaces a selection and respects the maximum length: with "0E18" selected a
            // typed 1 leaves "1", while with four digits and no selection a fifth is not taken.
            if (hex) txtAddr_->insert(QString(QChar(hex)));
            return true;  // everything else is discarded
        }
        default:
            return false;
    }
}

}  // namespace radiocps
