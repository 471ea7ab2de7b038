/*
 * Builds a modal dialog from the features table and moves values between its widgets and the
 * image. buildFrame records each widget in controls_ under its feature id, and the other methods
 * find it there through list or box, so all three frames must exist before load runs. OK stores
 * the values and accepts; Cancel rejects without touching the image.
 */
#include "editors/settings/frm_opt_features.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace radiocps {

using settings::FeatureControl;
using settings::FeatureFrame;
using settings::FeatureId;
using settings::FeatureKind;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The menu frame shows its items in two columns of ten.
constexpr int kMenuItemsPerColumn = 10;

}  // namespace

FrmOptFeatures::FrmOptFeatures(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("frmOptFeatures");
    setModal(true);
    const int lang = context_.lang();
    setWindowTitle(q(settings::kOptionalFeaturesCaption.in(lang)));

    // Built in tab order: general settings, menu items, VOX.
    QGroupBox* general = buildFrame(FeatureFrame::General);
    QGroupBox* menu = buildFrame(FeatureFrame::Menu);
    QGroupBox* vox = buildFrame(FeatureFrame::Vox);
    auto* right = new QVBoxLayout;
    right->addWidget(menu);
    right->addWidget(vox);
    // The stretch takes the spare height below the two right-hand frames, as the top alignment
    // does for the general frame.
    right->addStretch(1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(general, 0, Qt::AlignTop);
    frames->addLayout(right);

    ok_ = new QPushButton(q(settings::kOkCaption.in(lang)));
    ok_->setObjectName("cmdOK");
    cancel_ = new QPushButton(q(settings::kCancelCaption.in(lang)));
    cancel_->setObjectName("cmdCancel");
    // Enter in a list or box moves on (see eventFilter); on a button it presses it.
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Storing comes first so that the image already holds the new values when accept ends the
        // dialog.
        store();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(frames);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Runs before the VOX signal is connected, so setting the lists here does not trigger
    // applyVoxRule.
    load();
    connect(list(FeatureId::VoxFunction), &QComboBox::currentIndexChanged, this,
            &FrmOptFeatures::applyVoxRule);
    // The initial state has to be set by hand, since no signal has reached the rule yet.
    applyVoxRule();
    // Only the extended model offers REPEAT in its menu.
    box(FeatureId::MenuRepeat)->setEnabled(context_.ExtendedModel);
}

// Walks the whole table and takes the entries of one frame, so table order decides the layout and
// the tab order within it. The group is returned without a parent; it gets one when the
// constructor's layouts are attached to the dialog.
QGroupBox* FrmOptFeatures::buildFrame(FeatureFrame frame) {
    const int lang = context_.lang();
    auto* group = new QGroupBox(q(settings::FrameCaption(frame).in(lang)));
    group->setObjectName(frame == FeatureFrame::General ? "fraGenFunction"
                         : frame == FeatureFrame::Menu  ? "FraMenu"
                                                        : "fraVOX");
    auto* grid = new QGridLayout(group);
    int row = 0;
    int menuItem = 0;
    // The line that check boxes outside the menu frame are being added to; null until the first
    // one appears.
    QHBoxLayout* boxLine = nullptr;
    for (const FeatureControl& c : settings::FeatureControls()) {
        if (c.frame != frame) continue;
        QWidget* widget = nullptr;
        if (c.kind == FeatureKind::List) {
            auto* combo = new QComboBox;
            for (const settings::LocalText& entry : c.entries) combo->addItem(q(entry.in(lang)));
            auto* label = new QLabel(q(c.label.in(lang)));
            label->setBuddy(combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 1);
            ++row;
            widget = combo;
        } else {
            auto* check = new QCheckBox(q(c.label.in(lang)));
            if (frame == FeatureFrame::Menu) {
                // Counts menu entries in table order: the fourteenth has menuItem 13 and lands in
                // row 3 of the second column.
                grid->addWidget(check, menuItem % kMenuItemsPerColumn,
                                menuItem / kMenuItemsPerColumn);
                ++menuItem;
            } else {
                // AM, FM and NOAA share one line, then SUB starts another that Reset Prohibition
                // joins. The null test covers a first box marked as continuing a line.
                if (!c.sameLineAsPrevious || !boxLine) {
                    boxLine = new QHBoxLayout;
                    grid->addLayout(boxLine, row++, 0, 1, 2);
                }
                boxLine->addWidget(check);
            }
            widget = check;
        }
        widget->setObjectName(c.name);
        // Only table widgets get the filter; OK and Cancel keep their normal handling of Enter.
        widget->installEventFilter(this);
        controls_[std::size_t(c.id)] = widget;
    }
    if (boxLine) boxLine->addStretch(1);
    return group;
}

// The cast gives null for the wrong kind of widget, which lets values and load try list first and
// box second.
QComboBox* FrmOptFeatures::list(FeatureId id) const {
    return qobject_cast<QComboBox*>(controls_[std::size_t(id)]);
}

QCheckBox* FrmOptFeatures::box(FeatureId id) const {
    return qobject_cast<QCheckBox*>(controls_[std::size_t(id)]);
}

// Reads disabled controls as well, so the VOX levels keep their values while VOX is off. A list
// without a selection yields -1, which StoreFeatures replaces with the field's fallback entry.
settings::FeatureValues FrmOptFeatures::values() const {
    settings::FeatureValues v{};
    for (const FeatureControl& c : settings::FeatureControls()) {
        if (QComboBox* combo = list(c.id))
            v[std::size_t(c.id)] = combo->currentIndex();
        else if (QCheckBox* check = box(c.id))
            v[std::size_t(c.id)] = check->isChecked() ? 1 : 0;
    }
    return v;
}

void FrmOptFeatures::load() {
    const settings::FeatureValues v =
        settings::LoadFeatures(context_.image, context_.ExtendedModel);
    for (const FeatureControl& c : settings::FeatureControls()) {
        if (QComboBox* combo = list(c.id))
            combo->setCurrentIndex(v[std::size_t(c.id)]);
        else if (QCheckBox* check = box(c.id))
            check->setChecked(v[std::size_t(c.id)] != 0);
    }
}

void FrmOptFeatures::store() {
    settings::StoreFeatures(values(), context_.image, context_.ExtendedModel);
}

// Changes only whether the two lists can be used, not their selection.
void FrmOptFeatures::applyVoxRule() {
    const bool on = settings::VoxLevelsEnabled(list(FeatureId::VoxFunction)->currentIndex());
    list(FeatureId::VoxGainLevel)->setEnabled(on);
    list(FeatureId::VoxDelayTime)->setEnabled(on);
}

bool FrmOptFeatures::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Consuming the key keeps it from reaching QDialog, which would otherwise press the
            // default button and close the window.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace radiocps
