/*
 * Builds the dialog that tries out a channel list import and shows its outcome before the user
 * agrees to it. The constructor runs the import once to learn what the list offers, sets the
 * placement choices from that, and only then connects the controls. From then on a change in a
 * control leads to Refresh, which reads the controls into options, runs the import again and
 * replaces the table, the refused rows, the summary and the state of the Import button. options_
 * and result_ hold the last run made, so the caller can read both after the dialog closes.
 */
#include "app/frm_list_import.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "interchange/channel_list_preview.h"
#include "widgets/accessible_names.h"

namespace radiocps {

namespace {

// Reads the bytes as UTF-8, which the Chinese texts need.
QString q(const std::string& s) { return QString::fromStdString(s); }

// A flat, read-only table over the preview rows. It has four columns, so the captions given must
// be four as well: headerData indexes them without a check.
class PreviewModel : public QAbstractTableModel {
public:
    PreviewModel(std::vector<std::string> captions, QObject* parent)
        : QAbstractTableModel(parent), captions_(std::move(captions)) {}
    // Swaps in a whole new set of rows. The reset calls around the swap make the view drop its old
    // indexes and ask for the row count again; without them it would go on asking for rows that
    // are gone.
    void setRows(std::vector<ListPreviewRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // A valid parent is a cell, and cells have no children here, so only the invalid root index
    // gets the real count.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Roles other than the text get an empty value, which leaves colour, font and alignment to
        // the view's defaults.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const ListPreviewRow& row = rows_[std::size_t(index.row())];
        // The order here is the column order and must match the captions the constructor passes:
        // Channel, Field, Old, New.
        const std::string* cells[] = {&row.channel, &row.field, &row.before, &row.after};
        return q(*cells[index.column()]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Sections count from 0 and the row labels from 1, so section 0 shows 1.
        if (orientation == Qt::Vertical) return section + 1;
        return q(captions_[std::size_t(section)]);
    }

private:
    std::vector<std::string> captions_;
    std::vector<ListPreviewRow> rows_;
};

}  // namespace

// `run` must hold a callable: it is called before the constructor returns, and again on later
// changes, so it must bear being repeated. `context` is kept by reference and has to outlive the
// dialog.
frmListImport::frmListImport(AppContext& context, const std::string& fileName,
                             ChannelListOptions options, Run run, QWidget* parent)
    : QDialog(parent), context_(context), options_(std::move(options)), run_(std::move(run)) {
    setObjectName("frmListImport");
    setWindowTitle(q(context_.pick("Import Channels", "导入信道")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblHeading = new QLabel(q(fileName), this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setTextFormat(Qt::PlainText);  // file names are never markup
    lblSummary = new QLabel(this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);

    auto* placement = new QGroupBox(q(context_.pick("Where the rows go", "各行放入")), this);
    // The three radio buttons share one parent, which makes them exclusive: checking one unchecks
    // the others.
    optAsListed = new QRadioButton(q(context_.pick("The channels the rows name",
                                                   "各行指定的信道")), placement);
    optAsListed->setObjectName("optAsListed");
    optAppend = new QRadioButton(q(context_.pick("After the last channel in use",
                                                 "最后一个已用信道之后")), placement);
    optAppend->setObjectName("optAppend");
    optAt = new QRadioButton(q(context_.pick("From channel", "从信道")), placement);
    optAt->setObjectName("optAt");
    spnAt = new QSpinBox(placement);
    spnAt->setObjectName("spnAt");
    // The range comes before the value because a spin box clamps what it is given. With Qt's
    // default maximum of 99, a start channel of 150 would become 99.
    spnAt->setRange(0, 199);
    spnAt->setValue(options_.at);
    chkNear = new QCheckBox(q(context_.pick("Only near (lat, lon)", "仅限附近（纬度, 经度）")),
                            placement);
    chkNear->setObjectName("chkNear");
    txtNear = new QLineEdit(placement);
    txtNear->setObjectName("txtNear");
    txtNear->setPlaceholderText("52.52, 13.40");
    spnWithin = new QDoubleSpinBox(placement);
    spnWithin->setObjectName("spnWithin");
    // Set before the value for the same reason as with spnAt; 50 km is used when the options give
    // no distance.
    spnWithin->setRange(1, 20000);
    spnWithin->setDecimals(0);
    spnWithin->setValue(options_.withinKm.value_or(50));
    spnWithin->setSuffix(" km");
    spnWithin->setAccessibleName(q(context_.pick("Within (km)", "范围（公里）")));
    auto* places = new QGridLayout(placement);
    places->addWidget(optAsListed, 0, 0, 1, 2);
    places->addWidget(optAppend, 1, 0, 1, 2);
    places->addWidget(optAt, 2, 0);
    places->addWidget(spnAt, 2, 1);
    places->addWidget(chkNear, 3, 0);
    places->addWidget(txtNear, 3, 1);
    places->addWidget(spnWithin, 3, 2);

    grid = new QTableView(this);
    // Tab leaves the table for the window's next control; arrows move between cells.
    grid->setTabKeyNavigation(false);
    grid->setObjectName("grid");
    grid->setAccessibleName(q(context_.pick("Changes by channel", "按信道列出的更改")));
    // The grid owns the model and deletes it. Refresh casts grid->model() back to PreviewModel, so
    // a proxy or another model set here would break that cast.
    grid->setModel(new PreviewModel({context_.pick("Channel", "信道"), context_.pick("Field", "字段"),
                                     context_.pick("Old", "原值"), context_.pick("New", "新值")},
                                    grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 70);
    grid->setColumnWidth(1, 140);
    grid->setColumnWidth(2, 170);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    auto* refusedLabel = new QLabel(q(context_.pick("Rows left out:", "未导入的行：")), this);
    lstRefused = new QListWidget(this);
    lstRefused->setObjectName("lstRefused");
    lstRefused->setMaximumHeight(90);

    cmdImport = new QPushButton(q(context_.pick("&Import", "导入(&I)")), this);
    cmdImport->setObjectName("cmdImport");
    cmdImport->setDefault(true);
    cmdCancel = new QPushButton(q(context_.pick("Cancel", "取消")), this);
    cmdCancel->setObjectName("cmdCancel");
    // Import only closes the dialog as accepted. The result was already worked out by the last run
    // and waits in result_.
    connect(cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(lblSummary);
    layout->addWidget(placement);
    layout->addWidget(grid, 1);
    layout->addWidget(refusedLabel);
    layout->addWidget(lstRefused);
    layout->addLayout(buttons);
    resize(720, 640);

    // The first import shows what the list is; its choices follow.
    result_ = run_(options_);
    optAsListed->setEnabled(result_.namesChannels);
    // A list that names no channels cannot be placed as listed, so Append is checked in place of
    // the disabled choice. options_ itself still says AsListed until the Refresh below reads the
    // buttons back.
    const ListPlacement shown = options_.placement == ListPlacement::AsListed &&
                                        !result_.namesChannels
                                    ? ListPlacement::Append
                                    : options_.placement;
    (shown == ListPlacement::AsListed ? optAsListed
     : shown == ListPlacement::Append ? optAppend
                                      : optAt)
        ->setChecked(true);
    chkNear->setEnabled(result_.hasCoordinates);
    chkNear->setChecked(options_.near.has_value());
    // The text is parsed again by Refresh, so the place used from here on is the one rounded to
    // four decimals: 52.520008 becomes 52.5200.
    if (options_.near)
        txtNear->setText(QString::number(options_.near->latitude, 'f', 4) + ", " +
                         QString::number(options_.near->longitude, 'f', 4));
    // Connected only after the start values are set, so that setting them does not run the import
    // each time. A new choice toggles one button off and another on; reacting to the one turned on
    // gives a single Refresh.
    for (QRadioButton* option : {optAsListed, optAppend, optAt})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Refresh();
        });
    connect(spnAt, &QSpinBox::valueChanged, this, [this] { Refresh(); });
    connect(chkNear, &QCheckBox::toggled, this, [this] { Refresh(); });
    // Waits for Enter or for the focus to leave, so a half-typed coordinate is not parsed at each
    // key.
    connect(txtNear, &QLineEdit::editingFinished, this, [this] { Refresh(); });
    connect(spnWithin, &QDoubleSpinBox::valueChanged, this, [this] { Refresh(); });
    // The run above served to set up the choices; this one uses what the controls now say and
    // fills the table.
    Refresh();
}

// Counts the rows shown, so it is 0 while the place cannot be read.
int frmListImport::changeCount() const { return grid->model()->rowCount(); }

// Works on a copy of options_, so settings without a control here are carried along, and the copy
// is stored only if the place can be read.
void frmListImport::Refresh() {
    ChannelListOptions options = options_;
    options.placement = optAt->isChecked()       ? ListPlacement::At
                        : optAppend->isChecked() ? ListPlacement::Append
                                                 : ListPlacement::AsListed;
    options.at = spnAt->value();
    spnAt->setEnabled(optAt->isChecked());
    // Cleared first because the copy may hold the place of an earlier run; unticking the box must
    // lift the limit.
    options.near.reset();
    options.withinKm.reset();
    txtNear->setEnabled(chkNear->isChecked());
    spnWithin->setEnabled(chkNear->isChecked());
    bool placeOk = true;
    if (chkNear->isChecked()) {
        options.near = ParseGeoPoint(txtNear->text().toStdString());
        options.withinKm = spnWithin->value();
        placeOk = options.near.has_value();
    }
    std::string summary;
    // With an unreadable place no import is run, and options_ and result_ stay as the last good
    // run left them. Import is disabled below, so that older result cannot be accepted with the
    // button.
    if (placeOk) {
        options_ = options;
        result_ = run_(options_);
        summary = result_.summary;
    } else {
        summary = context_.pick("Give the place as latitude, longitude in degrees (52.52, 13.40).",
                                "请以度为单位给出纬度, 经度（52.52, 13.40）。");
    }
    // When the place is unreadable this is a preview of the older result, so neither its changes
    // nor its refused rows are shown.
    const ListPreview preview = PreviewListImport(context_.image, result_, context_.lang());
    static_cast<PreviewModel*>(grid->model())->setRows(placeOk ? preview.changes
                                                               : std::vector<ListPreviewRow>{});
    lstRefused->clear();
    if (placeOk)
        for (const std::string& line : preview.refused) lstRefused->addItem(q(line));
    // A usable list can still bring in no rows, and then there is nothing to accept. Otherwise 12
    // rows with 30 changes add "; 12 rows to import, 30 changes" to the summary.
    const bool importable = placeOk && result_.usable && result_.importedRows > 0;
    if (importable)
        summary += context_.pick("; ", "；") + std::to_string(result_.importedRows) +
                   context_.pick(" rows to import, ", " 行待导入，") +
                   std::to_string(preview.changes.size()) + context_.pick(" changes", " 处改动");
    // Announced as it changes, and read with the window as it opens.
    a11y::Announce(lblSummary, q(summary));
    setAccessibleDescription(q(summary));
    cmdImport->setEnabled(importable);
}

}  // namespace radiocps
