/*
 * Builds the modal batch dialog, guards what can be typed into it, and turns its state into a
 * BatchSettings from which the channels are generated. The constructor makes and wires the
 * widgets, fills in the captions, then loads the defaults by clicking options, so the connections
 * must exist before that last step. Key presses and focus changes reach the boxes through
 * eventFilter, which hands them to one key handler per kind of box, and validate tidies a box when
 * it is left. The channel range lives twice, as text in two boxes and as numbers in from_ and to_,
 * and refreshRange keeps the numbers in step. Apply validates the focused box, reads settings(),
 * has the frequencies rechecked and written back, and generates only when they are in band.
 */
#include "editors/channels/frm_batch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/codecs.h"
#include "core/decimal.h"
#include "widgets/char_rule.h"

namespace radiocps {

namespace {

// fromStdString reads the bytes as UTF-8, which the Chinese texts passed through here need.
QString q(const std::string& text) { return QString::fromStdString(text); }

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, and intValue's
// subtraction of '0' would give nonsense for those.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The integer a box holds, as the dialog reads it: its leading digits, 0 when there are none.
int intValue(const QString& text) {
    long long v = 0;
    for (QChar c : text) {
        if (!isDigit(c)) break;
        // The cap keeps a long run of digits from overflowing, while staying far above the
        // dialog's limits, so a too large number still compares as too large. "12a" gives 12; an
        // empty text or "a12" gives 0.
        v = std::min<long long>(v * 10 + (c.unicode() - u'0'), 1000000);
    }
    return int(v);
}

// A channel name holds the characters from the blank to "z", letters in upper case.
std::optional<QChar> nameCharacter(QChar c) {
    // No value means the character is refused. What lies between "Z" and "a", such as the
    // underscore, passes unchanged; "b" comes back as "B".
    if (c < QChar(32) || c > QChar(122)) return std::nullopt;
    if (c >= u'a' && c <= u'z') return QChar(c.unicode() - u'a' + u'A');
    return c;
}

// Divides the mantissa by ten once for each decimal place: mantissa 125 with scale 1 gives 12.5.
// The double serves only for comparing with the step limit; the settings carry the step as text,
// so no rounding gets into them.
double numberValue(const QString& text) {
    const Decimal d = ParseLeadingDecimal(text.toStdString());
    double v = double(d.mantissa);
    for (int i = 0; i < d.scale; ++i) v /= 10;
    return v;
}

// Key_Return is the main key and Key_Enter the one on the keypad; both count.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Returns the widget it was given, so that creating, naming and storing fit in one expression. The
// object name is what findChild looks a widget up by.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Created without a parent; the layout it is added to in build() gives it one, and with that an
// owner.
QRadioButton* option(const char* name) { return named(new QRadioButton, name); }

// Makes two or three options exclude each other. Without a group, Qt makes radio buttons of the
// same parent exclusive, and the TX box alone holds three independent sets. The group is a child
// of its first button and is deleted with it, so callers need not keep the pointer.
void pair(QButtonGroup*& group, QRadioButton* a, QRadioButton* b, QRadioButton* c = nullptr) {
    group = new QButtonGroup(a);
    group->addButton(a);
    group->addButton(b);
    if (c) group->addButton(c);
}

}  // namespace

// The order matters: RefreshFace writes into widgets that build() creates, and loadDefaults relies
// on the connections build() makes, since its clicks are what set the enabled states.
FrmBatch::FrmBatch(AppContext& context, std::function<void()> refreshData, QWidget* parent)
    : QDialog(parent), context_(context), refreshData_(std::move(refreshData)) {
    setObjectName("FrmBatch");
    setModal(true);
    build();
    RefreshFace();
    loadDefaults();
}

void FrmBatch::build() {
    // The filter routes the box's keys and focus changes through eventFilter. A box made without
    // it would be neither validated on leaving nor limited by the key handlers.
    auto box = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit, name);
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    for (int i = 0; i < 2; ++i)
        lblBatch1_[i] = named(new QLabel, i ? "lblBatch1(1)" : "lblBatch1(0)");
    optBatch1_[0] = option("OptBatch1(0)");
    optBatch1_[1] = option("OptBatch1(1)");
    txtBatch0_[0] = box("TxtBatch0(0)", 3);
    txtBatch0_[1] = box("TxtBatch0(1)", 3);

    const char* lbl2[] = {"lblBatch2(0)", "lblBatch2(1)", "lblBatch2(2)"};
    for (int i = 0; i < 3; ++i) lblBatch2_[i] = named(new QLabel, lbl2[i]);
    txtBatch1_[1] = box("TxtBatch1(1)", 9);
    txtBatch1_[2] = box("TxtBatch1(2)", 9);
    txtBatch1_[3] = box("TxtBatch1(3)", 9);
    txtBatch2_[1] = box("TxtBatch2(1)", 6);
    txtBatch2_[2] = box("TxtBatch2(2)", 6);
    txtBatch3_[1] = box("TxtBatch3(1)", 2);
    txtBatch3_[2] = box("TxtBatch3(2)", 2);
    optBatch2A_[0] = option("OptBatch2A(0)");
    optBatch2A_[1] = option("OptBatch2A(1)");

    // Entries 1 and 2 of lblBatch3_ stay null, as does entry 1 of lblBatch5_ below; a loop over
    // these arrays must skip them.
    const char* lbl3[] = {"lblBatch3(0)", nullptr, nullptr, "lblBatch3(3)"};
    for (int i : {0, 3}) lblBatch3_[i] = named(new QLabel, lbl3[i]);
    optBatch3_[0] = option("OptBatch3(0)");
    optBatch3_[1] = option("OptBatch3(1)");
    optBatch3_[2] = option("OptBatch3(2)");
    optBatch3A_[0] = option("OptBatch3A(0)");
    optBatch3A_[1] = option("OptBatch3A(1)");
    optBatch3B_[0] = option("OptBatch3B(0)");
    optBatch3B_[1] = option("OptBatch3B(1)");

    const char* lbl4[] = {"lblBatch4(0)", "lblBatch4(1)", "lblBatch4(2)"};
    const char* lbl5[] = {"lblBatch5(0)", nullptr, "lblBatch5(2)"};
    for (int i = 0; i < 3; ++i) lblBatch4_[i] = named(new QLabel, lbl4[i]);
    for (int i : {0, 2}) lblBatch5_[i] = named(new QLabel, lbl5[i]);
    cboBatch_[0] = named(new QComboBox, "CboBatch(0)");
    cboBatch_[1] = named(new QComboBox, "CboBatch(1)");
    // Entries go in by table order, so a list's index is also the index into the tone table;
    // settings() passes on that index and not the text. Sorting or filtering the list would break
    // this.
    for (QComboBox* list : cboBatch_)
        for (int i = 0; i < ToneTable::kSize; ++i) list->addItem(q(context_.tones.entry(i)));
    chkBatch4_ = named(new QCheckBox, "ChkBatch4");
    chkBatch5_ = named(new QCheckBox, "ChkBatch5");
    optBatch4A_[0] = option("OptBatch4A(0)");
    optBatch4A_[1] = option("OptBatch4A(1)");
    optBatch5_[0] = option("OptBatch5(0)");
    optBatch5_[1] = option("OptBatch5(1)");
    optBatch5A_[0] = option("OptBatch5A(0)");
    optBatch5A_[1] = option("OptBatch5A(1)");

    const char* lbl6[] = {"lblBatch6(0)", "lblBatch6(1)", "lblBatch6(2)",
                          "lblBatch6(3)", "lblBatch6(4)", "lblBatch6(5)"};
    const char* cbo6[] = {"CboBatch6(0)", "CboBatch6(1)", "CboBatch6(2)",
                          "CboBatch6(3)", "CboBatch6(4)", "CboBatch6(5)"};
    for (int i = 0; i < 6; ++i) {
        lblBatch6_[i] = named(new QLabel, lbl6[i]);
        cboBatch6_[i] = named(new QComboBox, cbo6[i]);
    }
    lblBatch7_ = named(new QLabel, "lblBatch7");
    txtBatch7_ = box("TxtBatch7", 6);
    // Pasted and dropped text is held to the characters the keys let through.
    for (QLineEdit* e : txtBatch0_) HoldToCharRule(e, AsciiDigit);
    for (int i : {1, 2, 3}) HoldToCharRule(txtBatch1_[std::size_t(i)], AsciiDigitOrPoint);
    for (int i : {1, 2}) HoldToCharRule(txtBatch2_[std::size_t(i)], AsciiDigitOrPoint);
    for (int i : {1, 2}) HoldToCharRule(txtBatch3_[std::size_t(i)], AsciiDigit);
    HoldToCharRule(txtBatch7_, nameCharacter);
    chkCHName_ = named(new QCheckBox, "ChkCHName");
    command1_[0] = named(new QPushButton, "Command1(0)");
    command1_[1] = named(new QPushButton, "Command1(1)");
    for (QPushButton* b : command1_) {
        // Push buttons in a QDialog are auto-default, so Enter in another field could press one.
        // Here Enter has to move to the next field instead.
        b->setAutoDefault(false);
        b->installEventFilter(this);  // Enter presses the focused button
    }

    // Enter moves on from every option, check box and list.
    for (QObject* o : std::initializer_list<QObject*>{
             optBatch1_[0],  optBatch1_[1],  optBatch2A_[0], optBatch2A_[1], optBatch3_[0],
             optBatch3_[1],  optBatch3_[2],  optBatch3A_[0], optBatch3A_[1], optBatch3B_[0],
             optBatch3B_[1], cboBatch_[0],   cboBatch_[1],   chkBatch4_,     chkBatch5_,
             optBatch4A_[0], optBatch4A_[1], optBatch5_[0],  optBatch5_[1],  optBatch5A_[0],
             optBatch5A_[1], cboBatch6_[1],  cboBatch6_[2],  cboBatch6_[3],  chkCHName_})
        o->installEventFilter(this);

    // Only a receiver for the reference parameter: each call overwrites it, and the groups live on
    // as children of their first buttons.
    QButtonGroup* g = nullptr;
    pair(g, optBatch1_[0], optBatch1_[1]);
    pair(g, optBatch2A_[0], optBatch2A_[1]);
    pair(g, optBatch3_[0], optBatch3_[1], optBatch3_[2]);
    pair(g, optBatch3A_[0], optBatch3A_[1]);
    pair(g, optBatch3B_[0], optBatch3B_[1]);
    pair(g, optBatch4A_[0], optBatch4A_[1]);
    pair(g, optBatch5_[0], optBatch5_[1]);
    pair(g, optBatch5A_[0], optBatch5A_[1]);

    // --- layout, in tab order ---
    auto* range = new QGroupBox;
    // Widgets join the focus chain in the order they are given to a parent, and focusNextChild
    // follows that chain. Reordering the addWidget calls therefore changes where Tab and Enter go
    // next, even if the grid cells stay the same.
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(lblBatch1_[0], 0, 0);
    rangeGrid->addWidget(optBatch1_[0], 0, 1);
    rangeGrid->addWidget(optBatch1_[1], 0, 2);
    rangeGrid->addWidget(txtBatch0_[0], 0, 3);
    rangeGrid->addWidget(lblBatch1_[1], 0, 4);
    rangeGrid->addWidget(txtBatch0_[1], 0, 5);

    auto* rx = new QGroupBox;
    auto* rxGrid = new QGridLayout(rx);
    rxGrid->addWidget(lblBatch2_[0], 0, 0);
    rxGrid->addWidget(lblBatch2_[1], 0, 1);
    rxGrid->addWidget(txtBatch1_[1], 0, 2);
    rxGrid->addWidget(lblBatch2_[2], 0, 3);
    rxGrid->addWidget(txtBatch2_[1], 0, 4);
    rxGrid->addWidget(optBatch2A_[0], 0, 5);
    rxGrid->addWidget(optBatch2A_[1], 0, 6);

    auto* tx = new QGroupBox;
    auto* txGrid = new QGridLayout(tx);
    // One row per TX rule: same as RX, RX with an offset, and a start and step of its own. The
    // direction options of the last two rows share columns 5 and 6.
    txGrid->addWidget(lblBatch3_[0], 0, 0);
    txGrid->addWidget(optBatch3_[0], 0, 1);
    txGrid->addWidget(optBatch3_[1], 1, 1);
    txGrid->addWidget(txtBatch1_[2], 1, 2);
    txGrid->addWidget(optBatch3A_[0], 1, 5);
    txGrid->addWidget(optBatch3A_[1], 1, 6);
    txGrid->addWidget(optBatch3_[2], 2, 1);
    txGrid->addWidget(txtBatch1_[3], 2, 2);
    txGrid->addWidget(lblBatch3_[3], 2, 3);
    txGrid->addWidget(txtBatch2_[2], 2, 4);
    txGrid->addWidget(optBatch3B_[0], 2, 5);
    txGrid->addWidget(optBatch3B_[1], 2, 6);

    auto* signalling = new QGroupBox;
    auto* sigGrid = new QGridLayout(signalling);
    // Row 0 sets the receive tone and row 1 the transmit tone, with matching fields in the same
    // columns.
    sigGrid->addWidget(lblBatch4_[0], 0, 0);
    sigGrid->addWidget(lblBatch4_[1], 0, 2);
    sigGrid->addWidget(cboBatch_[0], 0, 3);
    sigGrid->addWidget(chkBatch4_, 0, 4);
    sigGrid->addWidget(lblBatch4_[2], 0, 5);
    sigGrid->addWidget(txtBatch3_[1], 0, 6);
    sigGrid->addWidget(optBatch4A_[0], 0, 7);
    sigGrid->addWidget(optBatch4A_[1], 0, 8);
    sigGrid->addWidget(lblBatch5_[0], 1, 0);
    sigGrid->addWidget(optBatch5_[0], 1, 1);
    sigGrid->addWidget(optBatch5_[1], 1, 2);
    sigGrid->addWidget(cboBatch_[1], 1, 3);
    sigGrid->addWidget(chkBatch5_, 1, 4);
    sigGrid->addWidget(lblBatch5_[2], 1, 5);
    sigGrid->addWidget(txtBatch3_[2], 1, 6);
    sigGrid->addWidget(optBatch5A_[0], 1, 7);
    sigGrid->addWidget(optBatch5A_[1], 1, 8);

    auto* options = new QGroupBox;
    auto* optGrid = new QGridLayout(options);
    auto* lists = new QHBoxLayout;
    for (int i : {1, 2, 3}) {
        lists->addWidget(lblBatch6_[i]);
        lists->addWidget(cboBatch6_[i]);
        lists->addSpacing(12);
    }
    lists->addStretch(1);
    optGrid->addLayout(lists, 0, 0, 1, 5);
    // The parent gives these widgets an owner and keeps them from being windows of their own. The
    // list at index 0 still counts: settings() reads "wide" from it, and since the user cannot
    // reach it, it stays on its first entry.
    for (int i : {0, 4, 5}) {  // kept but never shown
        lblBatch6_[i]->setParent(options);
        cboBatch6_[i]->setParent(options);
        lblBatch6_[i]->hide();
        cboBatch6_[i]->hide();
    }
    optGrid->addWidget(lblBatch7_, 1, 0);
    optGrid->addWidget(txtBatch7_, 1, 1);
    optGrid->addWidget(chkCHName_, 1, 2, 1, 3);

    // Boxes as wide as their longest text.
    const QFontMetrics metrics = fontMetrics();
    // The 16 pixels leave room for the frame and margins around the sample text. The samples set
    // only the width; how much can be typed is decided by setMaxLength.
    auto fit = [&](QLineEdit* e, const char* sample) {
        e->setFixedWidth(metrics.horizontalAdvance(sample) + 16);
    };
    for (QLineEdit* e : txtBatch0_) fit(e, "8888");
    for (int i : {1, 2, 3}) fit(txtBatch1_[std::size_t(i)], "888.888888");
    for (int i : {1, 2}) fit(txtBatch2_[std::size_t(i)], "88888.8");
    for (int i : {1, 2}) fit(txtBatch3_[std::size_t(i)], "888");
    fit(txtBatch7_, "WWWWWWW");
    for (QComboBox* list : cboBatch_) list->setMinimumContentsLength(6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(command1_[0]);
    buttons->addWidget(command1_[1]);

    auto* outer = new QVBoxLayout(this);
    for (QWidget* w : {range, rx, tx, signalling, options}) outer->addWidget(w);
    outer->addLayout(buttons);
    // Keeps the dialog at its layout's size hint, so it adapts when captions of another language
    // are longer or shorter, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // --- rules ---
    for (QRadioButton* b : {optBatch1_[0], optBatch1_[1], optBatch3_[0], optBatch3_[1],
                            optBatch3_[2], optBatch5_[0], optBatch5_[1]})
        connect(b, &QRadioButton::clicked, this, &FrmBatch::applyRules);
    // Runs after applyRules, which was connected to the same signal first. The range boxes are
    // disabled under this option but still supply from_ and to_, so they have to be set back to
    // the full range here.
    connect(optBatch1_[0], &QRadioButton::clicked, this, [this] {
        txtBatch0_[0]->setText("1");
        txtBatch0_[1]->setText("199");
    });
    // Puts the fields of the other two TX rules back to their defaults, so an offset or start
    // entered earlier does not linger in the disabled boxes. setChecked emits no clicked signal,
    // so no further handler of this kind runs.
    connect(optBatch3_[0], &QRadioButton::clicked, this, [this] {
        txtBatch1_[2]->setText("0.00000");
        txtBatch1_[3]->setText(q(bandLowerText()));
        txtBatch2_[2]->setText("0");
        optBatch3A_[0]->setChecked(true);
        optBatch3B_[0]->setChecked(true);
    });
    // The same reset for the transmit tone. Unchecking a checked chkBatch5_ emits toggled, which
    // runs applyRules once more; that is harmless, as applyRules depends only on the current check
    // states.
    connect(optBatch5_[0], &QRadioButton::clicked, this, [this] {
        cboBatch_[1]->setCurrentIndex(0);
        txtBatch3_[2]->setText("0");
        chkBatch5_->setChecked(false);
        optBatch5A_[0]->setChecked(true);
    });
    // Connected to toggled and not to clicked, so a setChecked from code that changes the state
    // also updates what is enabled.
    connect(chkBatch4_, &QCheckBox::toggled, this, &FrmBatch::applyRules);
    connect(chkBatch5_, &QCheckBox::toggled, this, &FrmBatch::applyRules);

    // textEdited fires for the user's edits only, so the setText inside cannot call this handler
    // again. Typing a third digit to make "250" turns the box into "199" at once. The cursor goes
    // to the end after each edit, even one made in the middle.
    for (QLineEdit* b : txtBatch0_)
        connect(b, &QLineEdit::textEdited, this, [this, b](const QString& text) {
            if (intValue(text) > kBatchLastChannel) b->setText("199");
            b->setCursorPosition(int(b->text().size()));
            refreshRange();
        });
    // textChanged also covers setText from code, such as the resets, the arrow keys and validate,
    // so from_ and to_ follow those as well.
    for (QLineEdit* b : txtBatch0_)
        connect(b, &QLineEdit::textChanged, this, &FrmBatch::refreshRange);
    // stepKey looks at the value before a key takes effect, so the digit that crosses the limit
    // gets through and is caught here.
    for (int i : {1, 2})
        connect(txtBatch2_[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) {
                    QLineEdit* b = txtBatch2_[std::size_t(i)];
                    if (numberValue(text) > kBatchMaxStepKHz) {
                        b->setText("1000");
                        b->setCursorPosition(int(b->text().size()));
                    }
                });
    // Typing "5" after "2" makes 25, above the limit, and the box changes to "20".
    for (int i : {1, 2})
        connect(txtBatch3_[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) {
                    if (intValue(text) > kBatchMaxInterval)
                        txtBatch3_[std::size_t(i)]->setText("20");
                });

    // Apply leaves the dialog open, so another batch can be set up straight away.
    connect(command1_[0], &QPushButton::clicked, this, &FrmBatch::Apply);
    // hide() ends exec() without a close event, so closeEvent does not run and the dialog survives
    // with its inputs.
    connect(command1_[1], &QPushButton::clicked, this, &QDialog::hide);
}

// Can be called again at any time after build(): it replaces texts only and leaves the chosen
// options, list positions and box contents as they are.
void FrmBatch::RefreshFace() {
    auto t = [this](int n) { return q(context_.text(n)); };
    setWindowTitle(t(1693));
    lblBatch1_[0]->setText(t(1681));
    optBatch1_[0]->setText(t(1682));
    optBatch1_[1]->setText(t(1683));
    lblBatch1_[1]->setText(t(1684));
    lblBatch2_[0]->setText(t(1200) + ":");
    lblBatch2_[1]->setText(t(1685) + "(Mhz)");
    lblBatch2_[2]->setText(t(1201) + "(KHz)");
    // The four rising/falling pairs share their captions, with the rising option at index 0.
    // optBatch3A_ is left out because it chooses the sign of the offset and has captions of its
    // own.
    for (auto* pairOf : {optBatch2A_, optBatch3B_, optBatch4A_, optBatch5A_}) {
        pairOf[0]->setText(t(1686));
        pairOf[1]->setText(t(1687));
    }
    lblBatch3_[0]->setText(t(1202) + ":");
    optBatch3_[0]->setText(t(1688));
    optBatch3_[1]->setText(t(1240) + "(Mhz)");
    optBatch3A_[0]->setText(t(1242));
    optBatch3A_[1]->setText(t(1243));
    optBatch3_[2]->setText(t(1685) + "(MHz)");
    lblBatch3_[3]->setText(t(1203) + "(KHz)");
    lblBatch4_[0]->setText(t(1211) + ":");
    lblBatch4_[1]->setText(t(1689));
    lblBatch4_[2]->setText(t(1690));
    chkBatch4_->setText(t(1691));
    lblBatch5_[0]->setText(t(1212) + ":");
    optBatch5_[0]->setText(t(1688));
    optBatch5_[1]->setText(t(1689));
    chkBatch5_->setText(t(1691));
    lblBatch5_[2]->setText(t(1690));
    // Only the first entry of a tone list depends on the language. setItemText changes it in
    // place, which keeps the selection; refilling the list would lose it.
    cboBatch_[0]->setItemText(0, t(1104));
    cboBatch_[1]->setItemText(0, t(1104));

    // A 0 stands for a label without a text number, which shows the fixed "PTT ID" instead.
    const int labels[] = {1216, 1219, 1213, 1227, 1247, 0};
    for (int i = 0; i < 6; ++i)
        lblBatch6_[i]->setText(labels[i] ? t(labels[i]) : QString("PTT ID"));
    // The order of the entries is a contract with settings(), which reads these lists by index.
    // Translations may change the words, not the positions.
    const QStringList entries[] = {{t(1217), t(1218)}, {t(1221), t(1220)},
                                   {t(1215), t(1214)}, {t(1101), "BCL", "QT/DQT"},
                                   {t(1104), "DTMF"},  {t(1101), t(1100)}};
    for (int i = 0; i < 6; ++i) {
        QComboBox* list = cboBatch6_[i];
        // clear() drops the selection, so the index is saved first and set again after the refill.
        // A list with no selection reports -1, as on the first call, when the lists are still
        // empty; that becomes 0, the first entry.
        const int kept = std::max(list->currentIndex(), 0);
        list->clear();
        list->addItems(entries[i]);
        list->setCurrentIndex(kept);
    }
    lblBatch7_->setText(t(1696) + ":");
    chkCHName_->setText(t(1697));
    command1_[0]->setText(t(1694));
    command1_[1]->setText(t(1695));
    // These names depend on the language too, so they are renewed together with the captions.
    nameSidesForScreenReaders();
}

// The captions beside the fields ("Incept", "Inteval", "Default") do not say whether a field
// sets the receive or the transmit side; a sighted user sees it from the row. A screen reader
// hears each field's name, and a list's label, with its side; options and check boxes keep
// their own text and tell their side in their description.
void FrmBatch::nameSidesForScreenReaders() {
    auto p = [this](const char* english, const char* chinese) {
        return q(context_.pick(english, chinese));
    };
    // Without a description of its own a field gets its name as the description, so no text in an
    // earlier language is left there.
    auto name = [](QWidget* field, const QString& name, const QString& description = {}) {
        field->setAccessibleName(name);
        field->setAccessibleDescription(description.isEmpty() ? name : description);
    };
    auto describe = [](QWidget* option, const QString& description) {
        option->setAccessibleDescription(description);
    };
    // A list's name on this desktop is its value: its label carries the name.
    auto nameList = [&](QComboBox* list, QLabel* label, const QString& text) {
        label->setBuddy(list);
        label->setAccessibleName(text);
        name(list, text);
    };

    name(txtBatch0_[0], p("Batch range: from channel", "批量范围：起始信道"));
    name(txtBatch0_[1], p("Batch range: to channel", "批量范围：结束信道"));

    name(txtBatch1_[1], p("RX frequency: incept frequency (MHz)", "接收频率：起始频率 (MHz)"),
         p("The receive frequency of the first channel", "第一个信道的接收频率"));
    name(txtBatch2_[1], p("RX frequency: step (kHz)", "接收频率：步进 (kHz)"),
         p("How far the receive frequency moves from one channel to the next",
           "相邻信道接收频率之差"));
    describe(optBatch2A_[0],
             p("RX frequencies rise from channel to channel", "接收频率逐信道升高"));
    describe(optBatch2A_[1],
             p("RX frequencies fall from channel to channel", "接收频率逐信道降低"));

    describe(optBatch3_[0],
             p("TX frequency: the same as the RX frequency", "发射频率：与接收频率相同"));
    describe(optBatch3_[1],
             p("TX frequency: the RX frequency and an offset", "发射频率：接收频率加减偏移"));
    name(txtBatch1_[2], p("TX frequency: offset (MHz)", "发射频率：偏移 (MHz)"));
    describe(optBatch3A_[0], p("TX frequency above the RX frequency", "发射频率高于接收频率"));
    describe(optBatch3A_[1], p("TX frequency below the RX frequency", "发射频率低于接收频率"));
    describe(optBatch3_[2], p("TX frequency: an incept frequency and a step of its own",
                              "发射频率：独立的起始频率和步进"));
    name(txtBatch1_[3], p("TX frequency: incept frequency (MHz)", "发射频率：起始频率 (MHz)"),
         p("The transmit frequency of the first channel", "第一个信道的发射频率"));
    name(txtBatch2_[2], p("TX frequency: step (kHz)", "发射频率：步进 (kHz)"),
         p("How far the transmit frequency moves from one channel to the next",
           "相邻信道发射频率之差"));
    describe(optBatch3B_[0],
             p("TX frequencies rise from channel to channel", "发射频率逐信道升高"));
    describe(optBatch3B_[1],
             p("TX frequencies fall from channel to channel", "发射频率逐信道降低"));

    nameList(cboBatch_[0], lblBatch4_[1],
             p("Decode (RX tone): incept tone", "解码（接收亚音）：起始亚音"));
    describe(chkBatch4_, p("Decode (RX tone): a random tone for each channel",
                           "解码（接收亚音）：每个信道随机亚音"));
    name(txtBatch3_[1], p("Decode (RX tone): interval", "解码（接收亚音）：间隔"),
         p("How many tones down the list the RX tone moves from one channel to the next",
           "相邻信道的接收亚音在列表中相隔的项数"));
    describe(optBatch4A_[0], p("RX tones go up the list", "接收亚音按列表升序"));
    describe(optBatch4A_[1], p("RX tones go down the list", "接收亚音按列表降序"));

    describe(optBatch5_[0],
             p("Encode (TX tone): the same as the RX tone", "编码（发射亚音）：与接收亚音相同"));
    describe(optBatch5_[1],
             p("Encode (TX tone): an incept tone of its own", "编码（发射亚音）：独立的起始亚音"));
    // The second tone list has no caption directly beside it, as lblBatch5_[1] does not exist, so
    // the row's heading serves as its label.
    nameList(cboBatch_[1], lblBatch5_[0],
             p("Encode (TX tone): incept tone", "编码（发射亚音）：起始亚音"));
    describe(chkBatch5_, p("Encode (TX tone): a random tone for each channel",
                           "编码（发射亚音）：每个信道随机亚音"));
    name(txtBatch3_[2], p("Encode (TX tone): interval", "编码（发射亚音）：间隔"),
         p("How many tones down the list the TX tone moves from one channel to the next",
           "相邻信道的发射亚音在列表中相隔的项数"));
    describe(optBatch5A_[0], p("TX tones go up the list", "发射亚音按列表升序"));
    describe(optBatch5A_[1], p("TX tones go down the list", "发射亚音按列表降序"));
}

// The lower limit of the first band, held in whole MHz, as the text of a frequency box. The cast
// comes before the multiplication so that the product is computed in 64 bits. It is worked out
// anew on each call and so follows the context's current bands.
std::string FrmBatch::bandLowerText() const {
    return FormatFrequency(std::int64_t(context_.bands.Limits.lower[0]) * kUnitsPerMHz);
}

// Setting the range texts also updates from_ and to_ through textChanged. The options come last,
// because their handlers write into the same boxes and set the final enabled states.
void FrmBatch::loadDefaults() {
    for (QComboBox* list : cboBatch6_) list->setCurrentIndex(0);
    for (QComboBox* list : cboBatch_) list->setCurrentIndex(0);
    txtBatch0_[0]->setText("1");
    txtBatch0_[1]->setText("199");
    txtBatch1_[1]->setText(q(bandLowerText()));
    txtBatch1_[3]->setText(q(bandLowerText()));
    txtBatch1_[2]->setText("0.00000");
    txtBatch2_[1]->setText("0");
    txtBatch2_[2]->setText("0");
    txtBatch3_[1]->setText("0");
    txtBatch3_[2]->setText("0");
    chkBatch4_->setChecked(false);
    chkBatch5_->setChecked(false);
    // click() and not setChecked(), because the rules hang on the clicked signal. A click on a
    // disabled button does nothing, and the first click here already lets applyRules disable
    // optBatch3A_, optBatch3B_ and optBatch5A_. Those get their first option checked by the
    // handlers of optBatch3_[0] and optBatch5_[0].
    for (QRadioButton* b : {optBatch1_[0], optBatch2A_[0], optBatch3_[0], optBatch3A_[0],
                            optBatch3B_[0], optBatch4A_[0], optBatch5_[0], optBatch5A_[0]})
        b->click();
}

// The enabling rules of the options and check boxes.
void FrmBatch::applyRules() {
    // Everything is derived from the current check states, so this may run at any time and any
    // number of times. It changes only what is enabled: settings() still reads the values of
    // disabled fields.
    const bool fromTo = optBatch1_[1]->isChecked();
    for (QLineEdit* b : txtBatch0_) b->setEnabled(fromTo);

    const bool offset = optBatch3_[1]->isChecked();
    const bool ownStart = optBatch3_[2]->isChecked();
    txtBatch1_[2]->setEnabled(offset);
    for (QRadioButton* b : optBatch3A_) b->setEnabled(offset);
    txtBatch1_[3]->setEnabled(ownStart);
    txtBatch2_[2]->setEnabled(ownStart);
    for (QRadioButton* b : optBatch3B_) b->setEnabled(ownStart);

    // A random tone for each channel needs no start, interval or direction, so these are locked
    // while the box is checked.
    const bool rxStepping = !chkBatch4_->isChecked();
    cboBatch_[0]->setEnabled(rxStepping);
    txtBatch3_[1]->setEnabled(rxStepping);
    for (QRadioButton* b : optBatch4A_) b->setEnabled(rxStepping);

    // Two conditions are nested: the random box is available only when the transmit tone is not a
    // copy of the receive tone, and the stepping fields only when, besides that, random is off.
    const bool txOwn = optBatch5_[1]->isChecked();
    chkBatch5_->setEnabled(txOwn);
    const bool txStepping = txOwn && !chkBatch5_->isChecked();
    cboBatch_[1]->setEnabled(txStepping);
    txtBatch3_[2]->setEnabled(txStepping);
    for (QRadioButton* b : optBatch5A_) b->setEnabled(txStepping);
}

// Takes the numbers as typed, without limits or ordering: while a box is empty its number is 0,
// and from_ may exceed to_. validate puts both right when the box is left.
void FrmBatch::refreshRange() {
    from_ = intValue(txtBatch0_[0]->text());
    to_ = intValue(txtBatch0_[1]->text());
}

// Runs when a box loses the focus, on Enter, and from Apply. The name box matches no branch and is
// left alone, since its characters are already checked as they are entered.
void FrmBatch::validate(QLineEdit* box) {
    if (box == txtBatch0_[0] || box == txtBatch0_[1]) {
        if (intValue(box->text()) == 0) box->setText("1");
        refreshRange();
        // The end just edited wins and drags the other one along. With a range of 1 to 100,
        // entering 150 as the start gives 150 to 150; with 100 to 199, entering 50 as the end
        // gives 50 to 50.
        if (box == txtBatch0_[0] && from_ > to_) txtBatch0_[1]->setText(box->text());
        if (box == txtBatch0_[1] && to_ < from_) txtBatch0_[0]->setText(box->text());
        refreshRange();
    } else if (box == txtBatch1_[1] || box == txtBatch1_[3]) {
        // Index 2 is missing here because it holds an offset and not a frequency, and so has its
        // own check below.
        box->setText(q(CheckFrequency(context_, box->text().toStdString())));
    } else if (box == txtBatch1_[2]) {
        box->setText(q(CheckOffset(context_, box->text().toStdString())));
    } else if (box == txtBatch2_[1] || box == txtBatch2_[2]) {
        box->setText(q(NormaliseStepKHz(box->text().toStdString())));
    } else if (box == txtBatch3_[1] || box == txtBatch3_[2]) {
        // Also tidies the text: an empty box becomes "0" and "07" becomes "7".
        box->setText(QString::number(std::min(intValue(box->text()), kBatchMaxInterval)));
    }
}

// Reads the range from from_ and to_ and the rest straight from the widgets. Frequencies and steps
// are passed on as text, so a box still being edited should be validated first, as Apply does.
BatchSettings FrmBatch::settings() const {
    BatchSettings s;
    s.fromChannel = from_;
    s.toChannel = to_;
    s.rxStart = txtBatch1_[1]->text().toStdString();
    s.rxStepKHz = txtBatch2_[1]->text().toStdString();
    s.rxDescending = !optBatch2A_[0]->isChecked();
    s.txRule = optBatch3_[1]->isChecked()   ? BatchTxRule::Offset
               : optBatch3_[2]->isChecked() ? BatchTxRule::OwnStart
                                            : BatchTxRule::SameAsRx;
    s.offset = txtBatch1_[2]->text().toStdString();
    s.offsetMinus = optBatch3A_[1]->isChecked();
    s.txStart = txtBatch1_[3]->text().toStdString();
    s.txStepKHz = txtBatch2_[2]->text().toStdString();
    s.txDescending = !optBatch3B_[0]->isChecked();
    // Filled by position: list index, interval, descending, random. The transmit tone below uses
    // the same order.
    s.rxTone = {cboBatch_[0]->currentIndex(), intValue(txtBatch3_[1]->text()),
                !optBatch4A_[0]->isChecked(), chkBatch4_->isChecked()};
    s.txToneSameAsRx = optBatch5_[0]->isChecked();
    s.txTone = {cboBatch_[1]->currentIndex(), intValue(txtBatch3_[2]->text()),
                !optBatch5A_[0]->isChecked(), chkBatch5_->isChecked()};
    // By position in the lists ("Wide", "Add" and "High" first): their texts may be of the
    // language the dialog was opened in.
    s.wide = cboBatch6_[0]->currentIndex() == 0;
    s.scanAdd = cboBatch6_[1]->currentIndex() == 0;
    s.highPower = cboBatch6_[2]->currentIndex() == 0;
    // Positions as RefreshFace fills them: 1 is "BCL", 2 is "QT/DQT", and anything else, including
    // no selection, means off.
    const int lock = cboBatch6_[3]->currentIndex();
    s.busyLock = lock == 1   ? BatchBusyLock::Bcl
                 : lock == 2 ? BatchBusyLock::QtDqt
                             : BatchBusyLock::Off;
    s.name = txtBatch7_->text().toStdString();
    s.numberNames = chkCHName_->isChecked();
    return s;
}

void FrmBatch::Apply() {
    // The box that had the focus is validated first, as leaving it would.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) validate(box);
    // Read after the validation above, which may have rewritten a box or moved the other end of
    // the range.
    BatchSettings s = settings();
    const bool inBand = RecheckBatchFrequencies(context_, s);
    // The boxes are refilled from s before the result is looked at, so they show the texts the
    // check ended with even when nothing is generated.
    txtBatch1_[1]->setText(q(s.rxStart));
    txtBatch1_[2]->setText(q(s.offset));
    txtBatch1_[3]->setText(q(s.txStart));
    if (!inBand) return;
    GenerateChannels(context_, s);
    // An empty std::function throws when called, hence the test; the dialog also works without a
    // callback.
    if (refreshData_) refreshData_();
}

// Returns true when the key is used up here and false when the box should handle it. The other key
// handlers follow the same convention.
bool FrmBatch::rangeKey(QLineEdit* box, QKeyEvent* key) {
    // Before anything else the box is rewritten as its integer value.
    const QString plain = QString::number(intValue(box->text()));
    // setText would drop the selection, so it runs only if the text really differs. That lets the
    // first digit typed after entering the box replace the selected number. An empty box first
    // becomes "0"; typing 5 then gives "05", which the next key press turns into "5".
    if (box->text() != plain) {
        box->setText(plain);
        box->setCursorPosition(int(plain.size()));
    }
    int v = intValue(plain);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        // Up lowers the number and Down raises it, as when moving through a list. Past either end
        // it wraps around, so Up on the first channel gives the last.
        v += key->key() == Qt::Key_Up ? -1 : 1;
        if (v < kBatchFirstChannel) v = kBatchLastChannel;
        if (v > kBatchLastChannel) v = kBatchFirstChannel;
        box->setText(QString::number(v));
        refreshRange();
        return true;
    }
    if (isEnter(key)) {
        validate(box);
        focusNextChild();
        return true;
    }
    // Editing, cursor and tab keys go on to the box. What follows lets only single digits through,
    // so other keys, Home, End and Escape among them, are swallowed.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    return !(key->text().size() == 1 && isDigit(key->text().at(0)));
}

// Works like rangeKey, but wraps between 0 and the largest interval, since 0 is a valid value
// here, and has no stored numbers to refresh.
bool FrmBatch::intervalKey(QLineEdit* box, QKeyEvent* key) {
    const QString plain = QString::number(intValue(box->text()));
    if (box->text() != plain) {
        box->setText(plain);
        box->setCursorPosition(int(plain.size()));
    }
    int v = intValue(plain);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        v += key->key() == Qt::Key_Up ? -1 : 1;
        if (v < 0) v = kBatchMaxInterval;
        if (v > kBatchMaxInterval) v = 0;
        box->setText(QString::number(v));
        return true;
    }
    if (isEnter(key)) {
        validate(box);
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    // v is the value before the key takes effect, so this alone does not stop a digit that crosses
    // the limit; the textEdited handler in build() does.
    return !(key->text().size() == 1 && isDigit(key->text().at(0)) && v <= kBatchMaxInterval);
}

// Unlike the whole-number boxes, the text is not rewritten while typing, because that would cut it
// off at the decimal point. Up and Down carry no text and are swallowed.
bool FrmBatch::stepKey(QLineEdit* box, QKeyEvent* key) {
    if (isEnter(key)) {
        validate(box);
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const QString t = key->text();
    const bool digit = t.size() == 1 && AsciiDigitOrPoint(t.at(0));
    return !(digit && numberValue(box->text()) <= kBatchMaxStepKHz);
}

// Checks only the kind of character. A second point or a value outside the bands can be typed and
// is left to validate.
bool FrmBatch::frequencyKey(QLineEdit* box, QKeyEvent* key) {
    if (isEnter(key)) {
        validate(box);
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const QString t = key->text();
    return !(t.size() == 1 && AsciiDigitOrPoint(t.at(0)));
}

// Inserts the character itself instead of passing the key on, because the box would otherwise
// receive the letter in the case it was typed.
bool FrmBatch::nameKey(QKeyEvent* key) {
    if (isEnter(key)) {
        focusNextChild();
        return true;
    }
    // Escape would otherwise travel on to QDialog, which takes it as a request to dismiss the
    // dialog.
    if (key->key() == Qt::Key_Escape) return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const QString t = key->text();
    // Keys without text, such as a lone Shift or a function key, end here, as do those that yield
    // more than one character.
    if (t.size() != 1) return true;
    const std::optional<QChar> c = nameCharacter(t.at(0));
    if (!c) return true;
    // A full box still takes a character when text is selected, because insert() replaces the
    // selection. The 6 matches the maximum length given in build().
    if (txtBatch7_->text().size() >= 6 && !txtBatch7_->hasSelectedText()) return true;
    txtBatch7_->insert(QString(*c));
    return true;
}

bool FrmBatch::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn && box) {
        // A box that receives the focus selects its whole text (after Qt's own placing).
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusOut && box) {
        // Opening the context menu or switching to another window takes the focus only for a
        // while, so a half-typed value is left as it is. Returning false lets the box process the
        // event itself.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            validate(box);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (box) {
        // The order narrows down to frequencyKey, which gets what remains: the RX start, the
        // offset and the TX start in txtBatch1_.
        if (box == txtBatch0_[0] || box == txtBatch0_[1]) return rangeKey(box, key);
        if (box == txtBatch3_[1] || box == txtBatch3_[2]) return intervalKey(box, key);
        if (box == txtBatch2_[1] || box == txtBatch2_[2]) return stepKey(box, key);
        if (box == txtBatch7_) return nameKey(key);
        return frequencyKey(box, key);
    }
    if (isEnter(key)) {
        // Enter presses a focused button, goes from the last check box straight to Apply, and
        // otherwise moves to the next field. Returning true keeps it from reaching the dialog.
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->click();
        else if (watched == chkCHName_)
            command1_[0]->setFocus(Qt::TabFocusReason);
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBatch::closeEvent(QCloseEvent* event) {
    // The close box unloads the dialog; the next opening starts from the defaults.
    setAttribute(Qt::WA_DeleteOnClose, true);
    QDialog::closeEvent(event);
}

void ShowBatchDialog(QPointer<FrmBatch>& holder, AppContext& context,
                     std::function<void()> refreshData, QWidget* parent) {
    // The arguments count only when a dialog is created. One that was merely hidden keeps the
    // context, callback and parent it was first built with.
    if (!holder) holder = new FrmBatch(context, std::move(refreshData), parent);
    // Blocks until the dialog is hidden or closed. If it was closed, the object is on its way to
    // deletion, so callers should test holder before using it again.
    holder->exec();
}

}  // namespace radiocps
