#include "editors/settings/frm_broadcast_channels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/codecs.h"
#include "widgets/char_rule.h"
#include "widgets/editor_grid.h"

namespace radiocps {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kGridRows = 1 + settings::kBroadcastRows;
constexpr int kLabelColTwips = 2400;  // room for "Modulating Frequency"
constexpr int kScrollBarTwips = 340;
constexpr int kGridWidthTwips = 5000;
constexpr int kVisibleRows = 12;  // the rest scroll
constexpr int kRowHeightMinTwips = 300;
constexpr int kEditorLeftInsetTwips = 50;

}  // namespace

FrmBroadcastChannels::FrmBroadcastChannels(AppContext& context,
                                           const settings::BroadcastReceiver& receiver,
                                           QWidget* parent)
    : QDialog(parent), context_(context), receiver_(receiver) {
    setObjectName(receiver.windowName);
    setModal(true);
    const int lang = context_.lang();
    setWindowTitle(q(receiver.caption.in(lang)));

    auto* frame = new QGroupBox(q(settings::BroadcastFrameCaption(receiver, lang)));
    frame->setObjectName("Frame1(0)");
    grid_ = new EditorGrid;
    grid_->setObjectName("MSRadioGrid(0)");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid_);

    ok_ = new QPushButton(q(settings::kOkCaption.in(lang)));
    ok_->setObjectName("Command1");
    cancel_ = new QPushButton(q(settings::kCancelCaption.in(lang)));
    cancel_->setObjectName("Command2");
    // Enter on the list opens and closes the editor and never reaches the buttons; on a
    // button it presses it.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!grid_->commitEdit()) return;
        store();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    buildGrid();
    load();
}

void FrmBroadcastChannels::buildGrid() {
    const int lang = context_.lang();
    grid_->setRows(kGridRows);
    grid_->setCols(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->setRowHeightMin(kRowHeightMinTwips);
    grid_->setColWidth(0, kLabelColTwips);
    grid_->setColWidth(1, kGridWidthTwips - kLabelColTwips - kScrollBarTwips);
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(1, Qt::AlignCenter);
    grid_->setVerticalScrollBarOnly(true);

    grid_->beginUpdate();
    grid_->setTextMatrix(0, 0, QString());
    grid_->setTextMatrix(0, kFrequencyCol, q(settings::BroadcastFrequencyHeader(lang)));
    for (int row = 0; row < settings::kBroadcastRows; ++row)
        grid_->setTextMatrix(kFirstRow + row, 0,
                             q(settings::BroadcastRowLabel(receiver_, row, lang)));
    grid_->endUpdate();
    // Whole rows only: the header and a dozen rows, whatever the font makes of a row.
    const int height = 2 * grid_->frameWidth() + grid_->cellRect(0, 0).height() +
                       kVisibleRows * grid_->cellRect(kFirstRow, 0).height();
    grid_->setFixedSize(grid_->twipsToPixels(kGridWidthTwips), height);

    // Owned by the grid until an edit moves it onto the cells, so it goes with the window.
    editor_ = new QLineEdit(grid_);
    editor_->setObjectName("txtRadio(0)");
    editor_->hide();
    // Digits, the point and Backspace; everything else typed is dropped (a full-width digit
    // of an input method as well: it would read as no number).
    grid_->setCharFilter([](QChar c, const GridEdit&, const QLineEdit&) -> std::optional<QChar> {
        return AsciiDigitOrPoint(c);
    });
    grid_->setCommitHandler([this](const GridEdit&, const QString& text) {
        if (!text.isEmpty() && !IsFrequencyText(text.toStdString()))
            return EditVerdict::reject(q(NotAFrequencyText(context_.lang())));
        return EditVerdict::accept(
            q(settings::CheckBroadcastFrequency(context_, receiver_, text.toStdString())));
    });
    // Esc in the editor closes the window without storing, as it does anywhere else in it.
    connect(grid_, &EditorGrid::editFinished, this, [this](int, int, EditEnd how, bool) {
        if (how == EditEnd::Escape) reject();
    });

    connect(grid_, &EditorGrid::gridClick, this, [this] { openEditor(); });
    connect(grid_, &EditorGrid::gridKeyDown, this, [this](GridKey& key) {
        if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
            key.handled = true;
            openEditor();
        }
    });
    connect(grid_, &EditorGrid::gridKeyPress, this, [this](GridKey& key) {
        if (key.character.isDigit() && key.character.unicode() < 0x80) {
            key.handled = true;
            openEditor(key.character);
        }
    });
    grid_->setCurrentCell(kFirstRow, kFrequencyCol);
}

void FrmBroadcastChannels::openEditor(std::optional<QChar> typed) {
    if (grid_->row() < kFirstRow || grid_->col() != kFrequencyCol) return;
    if (!grid_->beginEdit(editor_, typed)) return;
    // The editor sits a little inside the cell's left edge.
    const int inset = grid_->twipsToPixels(kEditorLeftInsetTwips);
    editor_->setGeometry(editor_->geometry().adjusted(inset, 0, 0, 0));
}

void FrmBroadcastChannels::load() {
    const settings::BroadcastTexts texts = settings::LoadBroadcastTexts(context_, receiver_);
    grid_->beginUpdate();
    for (int row = 0; row < settings::kBroadcastRows; ++row)
        grid_->setTextMatrix(kFirstRow + row, kFrequencyCol, q(texts[std::size_t(row)]));
    grid_->endUpdate();
}

void FrmBroadcastChannels::store() {
    settings::BroadcastTexts texts;
    for (int row = 0; row < settings::kBroadcastRows; ++row)
        texts[std::size_t(row)] = grid_->textMatrix(kFirstRow + row, kFrequencyCol).toStdString();
    settings::StoreBroadcastTexts(texts, receiver_, context_.image);
}

}  // namespace radiocps
