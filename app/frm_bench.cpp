/*
 * Lists the ports, hands the ticked ones with the open image to ProgrammingBench, and shows what
 * that object reports. Commands go from the buttons through run() to bench_; news comes back by
 * its radioChanged and finished signals to showRadio(), showSummary() and enableButtons(). The
 * bench counts radios by index and the table by row, so rowOfRadio_ joins the two: it is filled
 * before a run starts and must stay unchanged while one is going. For that reason ShowPorts() and
 * run() return at once while the bench is running.
 */
#include "app/frm_bench.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <iostream>

#include "app/outcome_look.h"
#include "core/atomic_file.h"
#include "core/printable_text.h"
#include "interchange/import_text_file.h"
#include "link/frm_session.h"
#include "link/port_facts.h"
#include "widgets/accessible_names.h"

namespace radiocps {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kCsvFilter = "CSV (*.csv)|*.csv";

}  // namespace

// Builds, lays out and connects the widgets, and only then fills them. ShowPorts(), showSummary()
// and enableButtons() use the grid, labels and buttons without testing for null, so their first
// calls must stay after the last widget is made.
frmBench::frmBench(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), bench_(context) {
    setObjectName("frmBench");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setWindowTitle(q(text("Programming Bench", "批量编程台")));
    auto button = [this](const char* name, const char* english, const char* chinese) {
        auto* b = new QPushButton(q(text(english, chinese)), this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and an Enter typed
        // elsewhere in the window could then press one of them, Start included.
        b->setAutoDefault(false);
        return b;
    };

    grid = new QTableWidget(0, kColumns, this);
    // Tab leaves the table for the window's next control; arrows move between cells.
    grid->setTabKeyNavigation(false);
    grid->setObjectName("grid");
    // The labels stand in the order of the Column enum, as do the widths below; a new column needs
    // its entry at the same position in both lists.
    grid->setHorizontalHeaderLabels(
        {q(text("Port", "端口")), q(text("Device", "设备")), q(text("Cable", "电缆")),
         q(text("Status", "状态")), q(QStringLiteral("ESN").toStdString()),
         q(text("Roster Row", "名册行")), q(text("Progress", "进度")), q(text("Result", "结果")),
         q(text("Session", "会话"))});
    grid->verticalHeader()->hide();
    grid->setAccessibleName(q(text("Radios on the ports", "各端口的对讲机")));
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(kResult, QHeaderView::Stretch);
    const int widths[kColumns] = {80, 150, 50, 170, 110, 80, 170, 200, 70};
    for (int c = 0; c < kColumns; ++c) grid->setColumnWidth(c, widths[c]);

    lblRoster = new QLabel(this);
    lblRoster->setObjectName("lblRoster");
    // Long paths and many columns wrap or are cut, never widen the window past the screen.
    lblRoster->setWordWrap(true);
    // Ignored keeps the text's width out of the layout's minimum; wrapping alone would still
    // demand room for the longest unbroken piece of a path.
    lblRoster->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblRoster->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdRoster = button("cmdRoster", "Choose &Roster…", "选择名册(&R)…");
    cmdNoRoster = button("cmdNoRoster", "&No Roster", "不用名册(&N)");
    cmdMakeRoster = button("cmdMakeRoster", "&Make Roster…", "生成名册(&M)…");
    chkRosterDefault = new QCheckBox(
        q(text("Radios not in the roster get the open file", "名册中没有的对讲机写入当前文件")),
        this);
    chkRosterDefault->setObjectName("chkRosterDefault");
    cmdRefresh = button("cmdRefresh", "Re&fresh Ports", "刷新端口(&F)");
    cmdReadEsn = button("cmdReadEsn", "Read &ESNs", "读取 ESN(&E)");
    cmdStart = button("cmdStart", "&Start", "开始(&S)");
    cmdCancel = button("cmdCancel", "&Cancel", "取消(&C)");
    cmdSaveLog = button("cmdSaveLog", "Save &Log…", "保存日志(&L)…");
    cmdClose = button("cmdClose", "Close", "关闭");
    lblSummary = new QLabel(this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setWordWrap(true);
    lblSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    txtDetails = new QPlainTextEdit(this);
    txtDetails->setObjectName("txtDetails");
    txtDetails->setReadOnly(true);
    txtDetails->setAccessibleName(q(text("Details", "详情")));
    txtDetails->setVisible(false);

    txtAdvice = new QPlainTextEdit(this);
    txtAdvice->setObjectName("txtAdvice");
    txtAdvice->setReadOnly(true);
    txtAdvice->setAccessibleName(q(text("Advice", "建议")));
    txtAdvice->setVisible(false);
    // Five lines where there is room, two on a small or scaled screen (they scroll).
    for (QPlainTextEdit* pane : {txtDetails, txtAdvice}) {
        const int line = pane->fontMetrics().lineSpacing();
        // With a line spacing of 16 pixels, for example, the pane may be 44 to 92 pixels high.
        pane->setMinimumHeight(line * 2 + 12);
        pane->setMaximumHeight(line * 5 + 12);
    }
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() * 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(txtAdvice);
    auto* rosterLine = new QHBoxLayout;
    rosterLine->addWidget(lblRoster, 1);
    rosterLine->addWidget(cmdRoster);
    rosterLine->addWidget(cmdNoRoster);
    rosterLine->addWidget(cmdMakeRoster);
    layout->addLayout(rosterLine);
    layout->addWidget(chkRosterDefault);
    layout->addWidget(lblSummary);
    layout->addWidget(txtDetails);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdReadEsn);
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSaveLog);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(1080, 460);
    fitToScreen();

    connect(cmdRoster, &QPushButton::clicked, this, &frmBench::ChooseRoster);
    connect(cmdNoRoster, &QPushButton::clicked, this, [this] {
        bench_.noRoster();
        showSummary();
        enableButtons();
    });
    connect(cmdMakeRoster, &QPushButton::clicked, this, &frmBench::MakeRoster);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmBench::probePorts);
    connect(cmdReadEsn, &QPushButton::clicked, this, [this] { run(true); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { bench_.cancel(); });
    connect(cmdSaveLog, &QPushButton::clicked, this, &frmBench::SaveLog);
    // reject() ends in done(), as Escape and the close box do, so all three meet the same test for
    // running radios.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(chkRosterDefault, &QCheckBox::toggled, this,
            [this](bool on) { bench_.setFileForOthers(on); });
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) { showDetails(row); });
    connect(&bench_, &ProgrammingBench::radioChanged, this, &frmBench::showRadio);
    connect(&bench_, &ProgrammingBench::finished, this, [this] {
        showSummary();
        enableButtons();
    });
    probePorts();
    showSummary();
    enableButtons();
}

// Ports found missing are left out; those in any other state are listed with their cause. The rows
// go through ShowPorts(), so a refresh builds the table anew and drops the ticks.
void frmBench::probePorts() {
    std::vector<PortRow> rows;
    for (const PortFacts& facts : ProbePorts(context_.settingsPath()))
        if (facts.open != PortOpen::Missing) rows.push_back(DescribePort(facts, context_.lang()));
    ShowPorts(rows);
}

// Replaces the whole table, but not during a run, whose reports are placed by row. Row r of the
// grid is entry r of ports_, which run() relies on, so the rows must not be sorted or removed
// singly. The bench may still hold the radios of the last run, but with rowOfRadio_ emptied they
// belong to no row.
void frmBench::ShowPorts(const std::vector<PortRow>& ports) {
    if (bench_.running()) return;
    ports_ = ports;
    rowOfRadio_.clear();
    // Going through zero rows removes the old items and progress bars; setting the new count alone
    // would keep them in the rows that remain.
    grid->setRowCount(0);
    grid->setRowCount(int(ports_.size()));
    QStringList advice;
    for (int r = 0; r < int(ports_.size()); ++r) {
        const PortRow& p = ports_[std::size_t(r)];
        auto* port = new QTableWidgetItem(q(p.name));
        port->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        port->setCheckState(Qt::Unchecked);
        grid->setItem(r, kPort, port);
        grid->setItem(r, kDevice, new QTableWidgetItem(q(p.device)));
        grid->setItem(r, kCable, new QTableWidgetItem(p.cable ? q(text("yes", "有")) : QString()));
        // The short cause here; every blocker and note with its fix in its tooltip and below.
        auto* status = new QTableWidgetItem(q(p.cause));
        std::string tip;
        for (const std::string& line : p.advice) {
            tip += (tip.empty() ? "" : "\n") + line;
            advice << q(p.name + ": " + line);
        }
        status->setToolTip(q(tip.empty() ? p.status : tip));
        grid->setItem(r, kStatus, status);
        // Empty items let run() and showRadio() use item() here without testing for null. Progress
        // is left out because it holds a widget instead of text.
        for (int c : {kEsn, kRosterRow, kResult, kSession})
            grid->setItem(r, c, new QTableWidgetItem());
    }
    txtAdvice->setPlainText(advice.join('\n'));
    txtAdvice->setVisible(!advice.isEmpty());
    enableButtons();
}

// Starts a run on the ticked ports: only the ESNs are read when identityOnly is true, otherwise
// the open image is written. The cells are cleared only after some port is ticked and refusalOf()
// has no objection, so a refusal up to there leaves the last results on show.
void frmBench::run(bool identityOnly) {
    if (bench_.running()) return;
    std::vector<BenchPort> chosen;
    rowOfRadio_.clear();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, kPort)->checkState() != Qt::Checked) continue;
        const PortRow& p = ports_[std::size_t(r)];
        chosen.push_back({p.name, std::to_string(p.port), p.path});
        // Grows in step with chosen, so position i in both is radio i of the run. With rows 1 and
        // 3 ticked it holds {1, 3}, and a report on radio 1 lands in row 3.
        rowOfRadio_.push_back(r);
    }
    if (chosen.empty()) {
        context_.warn(
            text("Tick the ports of the radios to program.", "请勾选要编程的对讲机端口。"));
        return;
    }
    if (std::string refusal = bench_.refusalOf(chosen); !refusal.empty()) {
        rowOfRadio_.clear();
        context_.warn(refusal);
        return;
    }
    // Every row starts afresh: a row not ticked now keeps nothing of the last run.
    txtDetails->clear();
    txtDetails->setVisible(false);
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c : {kEsn, kRosterRow, kResult, kSession}) grid->item(r, c)->setText({});
        grid->item(r, kResult)->setIcon({});
        grid->item(r, kResult)->setToolTip({});
        grid->item(r, kResult)->setBackground({});
        grid->removeCellWidget(r, kProgress);
    }
    for (int r : rowOfRadio_) {
        auto* bar = new QProgressBar(grid);
        bar->setRange(0, 100);
        bar->setValue(0);
        grid->setCellWidget(r, kProgress, bar);
    }
    // Set, like the row map and the bars, before start(), so that a report sent from within that
    // call would find all three ready.
    announced_.assign(rowOfRadio_.size(), false);
    lastResult_.clear();
    if (std::string refusal = bench_.start(chosen, context_.image, identityOnly);
        !refusal.empty()) {
        // Without a run the new bars would stay at 0, and radios the bench still lists could be
        // matched to the wrong rows.
        for (int r : rowOfRadio_) grid->removeCellWidget(r, kProgress);
        rowOfRadio_.clear();
        context_.critical(refusal);
        showSummary();
        enableButtons();
        return;
    }
    txtDetails->setPlainText(q(bench_.rosterNotes()));
    txtDetails->setVisible(!bench_.rosterNotes().empty());
    showSummary();
    enableButtons();
}

// Looks the clicked row up in the row map. A row that took no part in the last run, or a radio
// without details, leaves the pane as it was.
void frmBench::showDetails(int row) {
    for (std::size_t i = 0; i < rowOfRadio_.size(); ++i) {
        if (rowOfRadio_[i] != row) continue;
        const BenchRadio& radio = bench_.radios()[i];
        if (radio.details.empty()) return;
        txtDetails->setPlainText(q(radio.port + ": " + radio.details));
        txtDetails->setVisible(true);
    }
}

// Brings one row up to date from the bench's record of that radio. The cells are rewritten from
// that record each time, so a repeated report does no harm. An index without a row is ignored, as
// when the map has been emptied.
void frmBench::showRadio(int index) {
    if (index < 0 || std::size_t(index) >= rowOfRadio_.size()) return;
    const BenchRadio& radio = bench_.radios()[std::size_t(index)];
    const int r = rowOfRadio_[std::size_t(index)];
    grid->item(r, kEsn)->setText(q(PrintableText(radio.esn)));
    grid->item(r, kRosterRow)->setText(q(radio.rosterRow));
    QTableWidgetItem* result = grid->item(r, kResult);
    result->setText(q(radio.result));
    result->setToolTip(q(radio.details));
    paintResult(r, radio.kind);
    grid->item(r, kSession)->setText(radio.session ? QString::number(radio.session) : QString());
    if (auto* bar = qobject_cast<QProgressBar*>(grid->cellWidget(r, kProgress))) {
        // A radio that stopped shows where, never a percentage that looks like "all done"; one
        // waiting for the others says so, not "identity 100%".
        bar->setValue(radio.waiting ? 0 : radio.progress);
        // The order of the tests matters: waiting comes before the phase, and the ways of ending
        // are told apart only once the radio has finished. Qt puts the percentage in place of %p,
        // so a running radio at 40 shows its phase and "40%"; the unsuccessful endings leave the
        // number out.
        if (radio.waiting)
            bar->setFormat(q(text("Waiting for the other radios", "等待其他对讲机")));
        else if (!radio.finished)
            bar->setFormat(q(frmSession::PhaseText(context_, radio.step)) + QStringLiteral(" %p%"));
        else if (radio.succeeded)
            bar->setFormat(q(text("Done", "完成")) + QStringLiteral(" %p%"));
        else if (radio.kind == OutcomeKind::NotInRoster || radio.refused)
            bar->setFormat(q(text("Not written", "未写入")));
        else if (radio.kind == OutcomeKind::VerifyFailed)
            bar->setFormat(q(text("Verify failed", "校验失败")));
        else
            bar->setFormat(q(text("Stopped", "已停止")));
    }
    // Each radio's result is spoken once, as it comes, on the summary line of the run.
    if (radio.finished && std::size_t(index) < announced_.size() && !announced_[std::size_t(index)]) {
        // Later reports on this radio still update its row but are not spoken; run() resets the
        // flags for the next run.
        announced_[std::size_t(index)] = true;
        lastResult_ = grid->item(r, kPort)->text() + QStringLiteral(": ") + q(radio.result);
        a11y::Announce(lblSummary, lastResult_);
    }
}

void frmBench::paintResult(int row, OutcomeKind kind) {
    QTableWidgetItem* result = grid->item(row, kResult);
    result->setIcon(OutcomeIcon(kind, style()));
    // The window's palette: told of a change before its table is.
    const QColor back = OutcomeBackground(kind, palette());
    // An invalid colour means no tint for this kind; the empty brush then gives the cell back the
    // table's own background, clearing any earlier tint.
    result->setBackground(back.isValid() ? QBrush(back) : QBrush());
}

// Repaints from the bench's records, within the shorter of the two lists, since the row map may be
// empty while the bench still holds radios.
void frmBench::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The desktop turned dark (or light) while results show: their tints follow its palette.
    if (event->type() == QEvent::PaletteChange)
        for (std::size_t i = 0; i < rowOfRadio_.size() && i < bench_.radios().size(); ++i)
            paintResult(rowOfRadio_[i], bench_.radios()[i].kind);
}

void frmBench::fitToScreen() {
    // Never taller or wider than the screen (a small one, or one scaled to 200 %): the table
    // and the panes give way, the buttons stay in sight.
    QScreen* screen = this->screen();
    if (!screen) return;
    QSize frame = frameGeometry().size() - size();
    // Before the window is shown its frame is unknown and the difference is 0 by 0, so the title
    // bar's height stands in. isEmpty() is also true when just one side is 0, as for a frame
    // without side borders.
    if (frame.isEmpty()) frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize room = screen->availableGeometry().size() - frame;
    // Cuts only the side that is too large: a window of 1080 by 460 with room for 1024 by 570
    // becomes 1024 by 460, provided the minimum size hint is no larger.
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
}

// Fitted again because the constructor's call came before the window was shown, when its frame,
// and perhaps its screen, were not yet the final ones.
void frmBench::showEvent(QShowEvent* event) {
    fitToScreen();
    QDialog::showEvent(event);
}

// Rebuilds the roster line and the summary line from the bench's state, so it has to follow each
// change of roster or run. A refused roster is tested first, ahead of one in use and of none.
void frmBench::showSummary() {
    std::string summary;
    if (const auto& refused = bench_.refusedRoster()) {
        lblRoster->setText(q(text("Roster: none in use; ", "名册：未使用；") +
                             std::filesystem::path(refused->path).filename().string() +
                             text(" was refused. Choose a roster again, or No Roster.",
                                  " 未被接受。请重新选择名册，或选择“不用名册”。")));
        lblRoster->setToolTip(q(refused->path));
    } else if (const auto& file = bench_.rosterFile()) {
        const Roster& roster = file->check.roster;
        std::string columns;
        // Names three columns at most: with A to E the line shows "A, B, C, …", and the tooltip
        // lists all five.
        for (std::size_t c = 0; c < roster.columns.size() && c < 3; ++c)
            columns += (c ? ", " : "") + roster.columns[c];
        if (roster.columns.size() > 3) columns += ", …";
        lblRoster->setText(q(text("Roster: ", "名册：") +
                             std::filesystem::path(file->path).filename().string() +
                             text(" (modified ", "（修改于 ") + file->modified + text("), ", "），") +
                             GroupedCount(roster.rows.size()) + text(" radio(s), ", " 台对讲机，") +
                             std::to_string(roster.columns.size()) + text(" field(s): ", " 个字段：") +
                             columns));
        std::string tip = file->path;
        for (const std::string& c : roster.columns) tip += "\n" + c;
        lblRoster->setToolTip(q(tip));
    } else {
        lblRoster->setText(q(text("Roster: none; every radio gets the open file",
                                  "名册：无；每台对讲机写入当前文件")));
        lblRoster->setToolTip({});
    }
    // The count belongs to a write that has ended; reading ESNs gives none. Each success adds 1,
    // so three radios out of four give "Done: 3 / 4".
    if (!bench_.running() && bench_.wasWrite() && !bench_.radios().empty()) {
        int ok = 0;
        for (const BenchRadio& r : bench_.radios()) ok += r.succeeded;
        summary = text("Done: ", "完成：") + std::to_string(ok) + " / " +
                  std::to_string(bench_.radios().size());
        if (std::string unused = UnusedRowsLine(bench_.unusedRows(), context_.lang());
            !unused.empty())
            summary += text(". ", "。") + unused;
    }
    // While radios run, the line keeps the latest radio's result (a screen reader reads it), not
    // an empty summary; at the end the count follows it.
    if (!lastResult_.isEmpty() && !summary.empty())
        lblSummary->setText(lastResult_ + QStringLiteral(" · ") + q(summary));
    else
        lblSummary->setText(summary.empty() ? lastResult_ : q(summary));
}

// Derives every button from the bench's state and keeps none of its own, so it can be called again
// freely and must be called after that state changes. Disabled buttons are not the only guard: the
// public methods test running() themselves, since they can be called without a click.
void frmBench::enableButtons() {
    const bool running = bench_.running();
    for (QWidget* w : {static_cast<QWidget*>(cmdRoster), static_cast<QWidget*>(cmdRefresh),
                       static_cast<QWidget*>(cmdReadEsn), static_cast<QWidget*>(cmdStart),
                       static_cast<QWidget*>(cmdMakeRoster), static_cast<QWidget*>(cmdClose)})
        w->setEnabled(!running);
    // A refused roster enables this too, because dropping it is one of the two ways on that the
    // refusal message offers.
    cmdNoRoster->setEnabled(!running &&
                            (bench_.roster().has_value() || bench_.refusedRoster().has_value()));
    // Without a roster every radio gets the open file anyway, so the choice matters only beside
    // one.
    chkRosterDefault->setEnabled(!running && bench_.roster().has_value());
    cmdCancel->setEnabled(running);
    cmdSaveLog->setEnabled(!running && bench_.wasWrite() && !bench_.radios().empty());
}

// Has the bench check the chosen file against the open image, then tells three results apart: a
// file that cannot be read, one with errors, and one with warnings only. The first two leave no
// roster in use, while warnings are shown and the roster stays. Cancelling the dialog keeps the
// present one.
void frmBench::ChooseRoster() {
    if (bench_.running() || !context_.prompter) return;
    const auto path = context_.prompter->chooseOpenFile({{}, kCsvFilter});
    if (!path) return;
    const RosterFile& file = bench_.chooseRoster(*path, context_.image);
    showSummary();
    enableButtons();
    // A refused roster leaves none in use, and says so: never the one chosen before.
    const std::string noneInUse =
        text("\r\nNo roster is in use now: choose a roster again, or No Roster to give every "
             "radio the open file.",
             "\r\n现在没有使用名册：请重新选择名册，或选择“不用名册”让每台对讲机写入当前文件。");
    // The system's reason stays as it gives it; the words around it are the window's.
    if (file.readError) {
        context_.critical(text("The roster cannot be read: ", "无法读取名册：") + *path +
                          text(": ", "：") + *file.readError + noneInUse);
        return;
    }
    // Only the first few, then how many more: the user mends the roster in a spreadsheet (or
    // runs roster-check for the whole list) and chooses it again.
    if (!file.check.ok()) {
        context_.critical(text("The roster cannot be used:", "名册不能使用：") +
                          std::string("\r\n") +
                          FormatFirstRosterIssues(file.check.errors, context_.lang()) + noneInUse);
        return;
    }
    if (!file.check.warnings.empty())
        context_.warn(FormatFirstRosterIssues(file.check.warnings, context_.lang()));
}

// Collects the ESNs known from the last run, whether it read or wrote. Radios without one are
// skipped, and when none is known it stops before asking for a file name.
void frmBench::MakeRoster() {
    if (bench_.running() || !context_.prompter) return;
    std::vector<std::string> esns;
    for (const BenchRadio& r : bench_.radios())
        if (!r.esn.empty()) esns.push_back(PrintableText(r.esn));
    if (esns.empty()) {
        context_.warn(text("No radio's ESN is known yet: tick the ports and choose Read ESNs.",
                           "还不知道任何对讲机的 ESN：请勾选端口并选择“读取 ESN”。"));
        return;
    }
    const auto path = context_.prompter->chooseSaveFile({"roster.csv", kCsvFilter, true});
    if (!path) return;
    const std::string csv = MakeRosterCsv(context_.image, esns);
    if (auto error = WriteFileAtomically(*path, csv.data(), csv.size()))
        context_.critical(text("The roster cannot be saved: ", "无法保存名册：") + *path +
                          text(": ", "：") + *error);
}

void frmBench::SaveLog() {
    if (bench_.running() || !context_.prompter || bench_.radios().empty()) return;
    const auto path = context_.prompter->chooseSaveFile({"bench-log.csv", kCsvFilter, true});
    if (!path) return;
    // The chosen file is replaced, as a save dialog says it will be.
    std::error_code ec;
    // The rows are appended below, so an old file left in place would keep its own ahead of them.
    // The error_code form does not throw, and a file that is not there is no error.
    std::filesystem::remove(*path, ec);
    if (std::string problem =
            AppendSessionLog(bench_.logRows(), *path, bench_.logColumns(), context_.lang());
        !problem.empty())
        context_.critical(text("The log cannot be saved: ", "无法保存日志：") + *path +
                          text(": ", "：") + problem);
}

// accept() and reject() both end here, which makes this the one place that can keep the window
// open.
void frmBench::done(int result) {
    // Closing the window while radios run (Escape, the window's close box) stops every radio as
    // Cancel does, and the window stays to show where each stopped and to save the log: some
    // may hold part of the file. Closing it again closes it.
    if (bench_.running()) {
        bench_.cancel();
        return;
    }
    QDialog::done(result);
}

}  // namespace radiocps
