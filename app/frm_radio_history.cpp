/*
 * Shows the radios of a register, the sessions of the selected radio and the actions on the
 * selected session. Control runs downwards: typing in the filter refills the radios and empties
 * the sessions, selecting a radio fills the sessions, and selecting a session sets the buttons.
 * The tables hold only texts; the row number of a table is the index into the model's lists, so a
 * table must be refilled whenever its list changes. What happens to an image or a restore is left
 * to callbacks that the owner sets after construction.
 */
#include "app/frm_radio_history.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace radiocps {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QStringList Headings(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& t : texts) list << q(t);
    return list;
}

// Sets the row count, then writes each row from the texts `cells` returns. The table owns the
// items and deletes the one it replaces. `cells` should give a text for every column, since a cell
// without one keeps what it showed before.
void Fill(QTableWidget* grid, int rows, const std::function<std::vector<std::string>(int)>& cells) {
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string> line = cells(r);
        for (std::size_t c = 0; c < line.size(); ++c)
            grid->setItem(r, int(c), new QTableWidgetItem(q(line[c])));
    }
}

}  // namespace

frmRadioHistory::frmRadioHistory(AppContext& context, FleetRegister& reg, QWidget* parent)
    : QDialog(parent), context_(context), reg_(reg), model_(reg, context.lang()) {
    setObjectName("frmRadioHistory");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setWindowTitle(q(context_.pick("Radio History", "对讲机历史")));
    auto button = [this](const char* name, const char* english, const char* chinese) {
        auto* b = new QPushButton(q(context_.pick(english, chinese)), this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default otherwise, and Enter in the filter field would
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    auto grid = [this](const char* name, const std::vector<std::string>& headings) {
        auto* g = new QTableWidget(0, int(headings.size()), this);
        // Tab leaves the table for the window's next control; arrows move between cells.
        g->setTabKeyNavigation(false);
        g->setObjectName(name);
        g->setHorizontalHeaderLabels(Headings(headings));
        g->verticalHeader()->hide();
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // One row at most is selected, so the current row can stand for the chosen radio or
        // session.
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    lblRegister = new QLabel(q(context_.pick("Register: ", "记录库：") + reg_.address().display()), this);
    lblRegister->setObjectName("lblRegister");
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName("txtFilter");
    txtFilter->setPlaceholderText(q(context_.pick("Type part of an ESN", "输入 ESN 的一部分")));
    gridRadios = grid("gridRadios", model_.radioHeadings());
    gridSessions = grid("gridSessions", model_.sessionHeadings());
    gridRadios->setAccessibleName(q(context_.pick("Radios", "对讲机")));
    gridSessions->setAccessibleName(q(context_.pick("Sessions of the radio", "该对讲机的会话")));
    cmdOpenImage = button("cmdOpenImage", "&Open Image", "打开映像(&O)");
    cmdCompare = button("cmdCompare", "&Compare with Open File", "与当前文件比较(&C)");
    cmdRestore = button("cmdRestore", "&Restore to Radio…", "恢复到对讲机(&R)…");
    cmdExportCsv = button("cmdExportCsv", "&Export CSV…", "导出 CSV(&E)…");
    cmdClose = button("cmdClose", "Close", "关闭");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRegister);
    layout->addWidget(txtFilter);
    layout->addWidget(gridRadios, 1);
    layout->addWidget(gridSessions, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpenImage);
    buttons->addWidget(cmdCompare);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(960, 560);

    connect(txtFilter, &QLineEdit::textChanged, this, [this] { showRadios(); });
    connect(gridRadios, &QTableWidget::itemSelectionChanged, this, [this] { showSessions(); });
    connect(gridSessions, &QTableWidget::itemSelectionChanged, this, [this] { enableButtons(); });
    // The lambda reads openImage when the button is clicked, not now, as the callback is still
    // unset during construction.
    connect(cmdOpenImage, &QPushButton::clicked, this, [this] { withImage(openImage); });
    connect(cmdCompare, &QPushButton::clicked, this, [this] { withImage(compareImage); });
    connect(cmdRestore, &QPushButton::clicked, this, &frmRadioHistory::restore);
    connect(cmdExportCsv, &QPushButton::clicked, this, &frmRadioHistory::exportCsv);
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    // The first fill, with the filter still empty; it also sets the buttons' first state.
    showRadios();
}

// An error is an empty string when all went well. After a warning the table is still filled from
// whatever the model holds, so the rows and the model's indexes stay in step.
void frmRadioHistory::showRadios() {
    if (std::string error = model_.setFilter(txtFilter->text().toStdString()); !error.empty())
        context_.warn(error);
    Fill(gridRadios, int(model_.radios().size()), [this](int r) { return model_.radioCells(r); });
    // The sessions shown belonged to a radio of the former list, so they go until a radio is
    // chosen again.
    gridSessions->setRowCount(0);
    enableButtons();
}

// The current row can outlast the selection, so an empty selection is passed to the model as -1,
// for no radio.
void frmRadioHistory::showSessions() {
    const int row = gridRadios->currentRow();
    if (std::string error = model_.chooseRadio(gridRadios->selectedItems().empty() ? -1 : row);
        !error.empty())
        context_.warn(error);
    Fill(gridSessions, int(model_.sessions().size()),
         [this](int r) { return model_.sessionCells(r); });
    enableButtons();
}

// Fetches the image of the current session and hands it to `use`. If there is no image, the user
// sees the model's reason and `use` is not called; an unset callback does nothing.
void frmRadioHistory::withImage(
    const std::function<void(const MemoryImage&, const std::string&)>& use) {
    const int row = gridSessions->currentRow();
    std::string error;
    const auto image = model_.imageOf(row, error);
    if (!image) {
        context_.warn(error);
        return;
    }
    if (use) use(*image, model_.imageName(row));
}

void frmRadioHistory::restore() {
    const int row = gridSessions->currentRow();
    // Tested again here, not only in the button's state, because the row is used as an index right
    // below.
    if (!model_.canRestore(row) || !restoreToRadio) return;
    // The id is taken before the question is asked, so the session restored is the one the
    // question was about.
    const std::int64_t id = model_.sessions()[std::size_t(row)].id;
    // No is the default answer, and anything other than Yes leaves the radio as it is.
    if (context_.ask(model_.restoreQuestion(row, std::to_string(context_.settings.Port)),
                     Icon::Question, Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    // Copied, not referenced: showRadios reloads the model, after which the row may stand for
    // another session or for none.
    const std::string esn = model_.sessions()[std::size_t(row)].esnText;
    restoreToRadio(id);
    // The restore is a session of its own: the radio's list shows it (the radios are listed
    // by last seen, so the radio is found again by its ESN).
    showRadios();
    // The old selection is only a row number and may now fall on another radio. Clearing it first
    // also makes the new choice count as a change when the row happens to be the same.
    gridRadios->clearSelection();
    // The filter text still applies. If it hides the radio, no row matches and nothing is
    // selected.
    for (std::size_t r = 0; r < model_.radios().size(); ++r)
        if (model_.radios()[r].esnText == esn) {
            gridRadios->selectRow(int(r));
            // Called directly so that the sessions are filled whether or not selecting the row
            // sent a signal.
            showSessions();
        }
}

// Does nothing without a prompter to ask for the file or without sessions to write, and stops
// quietly when the user cancels the file choice. A failure to write is reported with the path in
// front.
void frmRadioHistory::exportCsv() {
    if (!context_.prompter || model_.sessions().empty()) return;
    const auto path =
        context_.prompter->chooseSaveFile({"radio-history.csv", "CSV (*.csv)|*.csv", true});
    if (!path) return;
    if (std::string error = model_.exportCsv(*path); !error.empty())
        context_.warn(*path + ": " + error);
}

// Open Image and Compare need a selected session. Restore also needs its callback and the model's
// consent for that row; since the callback is set after construction, it is looked at anew on each
// call. Export writes the radio's sessions as a whole, so it depends on the model's list and not
// on the selection.
void frmRadioHistory::enableButtons() {
    const bool session = !gridSessions->selectedItems().empty();
    cmdOpenImage->setEnabled(session);
    cmdCompare->setEnabled(session);
    cmdRestore->setEnabled(session && restoreToRadio &&
                           model_.canRestore(gridSessions->currentRow()));
    cmdExportCsv->setEnabled(!model_.sessions().empty());
}

}  // namespace radiocps
