/*
 * Lets the user say which field each column of an unknown channel list gives, and turns the
 * choices into a "Heading=field,..." text. The constructor makes one combo box per heading, shows
 * the sample rows beneath, and then applies the start mapping through SetField. header_ and
 * cboField run in parallel by column number, and mapping() walks both to write the text back in
 * the form the constructor reads.
 */
#include "app/frm_list_mapping.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "core/printable_text.h"
#include "interchange/channel_list_layouts.h"
#include "interchange/csv_text.h"

namespace radiocps {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

frmListMapping::frmListMapping(AppContext& context, std::vector<std::vector<std::string>> rows,
                               const std::string& mapping, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmListMapping");
    setWindowTitle(q(context.pick("Channel List Columns", "信道列表的列")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without rows header_ stays empty, so there are no columns and mapping() gives an empty text.
    if (!rows.empty()) header_ = rows.front();

    lblHeading = new QLabel(
        q(context.pick("The list's columns are those of no layout known. Choose what each column "
                       "gives; the choice is kept for lists with the same columns.",
                       "列表的列不属于任何已知格式。请为每一列选择所给出的字段；"
                       "相同列的列表将沿用此选择。")),
        this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setWordWrap(true);

    const int columns = int(header_.size());
    // The headings go into the table's header, which frees row 0 for the combo boxes. Sample row r
    // therefore lands in table row r, and the count fits as it is.
    grid = new QTableWidget(int(rows.size()), columns, this);
    grid->setObjectName("grid");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    for (int c = 0; c < columns; ++c) {
        // The file's texts, escaped: a heading is never markup or a control sequence.
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(q(EscapedText(header_[std::size_t(c)]))));
        auto* field = new QComboBox(grid);
        field->setObjectName("cboField" + QString::number(c));
        // The first entry carries an empty string as its data. SetField falls back to index 0, and
        // mapping() skips a column whose data is empty, so this entry must stay first.
        field->addItem(q(context.pick("(not read)", "（不读取）")), QString());
        for (int f = 0; f < int(ListField::Count); ++f) {
            const std::string name = ListFieldName(ListField(f));
            // The name is stored as data as well as shown, since findData and currentData work on
            // the data.
            field->addItem(q(name), q(name));
        }
        field->setAccessibleName(
            q(context.pick("Field of column ", "此列的字段：")) + q(EscapedText(header_[std::size_t(c)])));
        grid->setCellWidget(0, c, field);
        cboField.push_back(field);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string>& row = rows[r];
            // A row shorter than the header is filled up with empty cells; cells beyond the last
            // heading are not shown.
            const std::string cell = std::size_t(c) < row.size() ? row[std::size_t(c)] : "";
            grid->setItem(int(r), c, new QTableWidgetItem(q(EscapedText(cell))));
        }
    }
    grid->resizeColumnsToContents();

    cmdOK = new QPushButton(q(context.pick("OK", "确定")), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(q(context.pick("Cancel", "取消")), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(720, 360);

    // The mapping kept for this header, entry by entry.
    std::size_t start = 0;
    // In "Name=a,Freq=b" the first comma is at 6, so the entry is "Name=a" and the next starts at
    // 7. The last entry has no comma; start then passes the end and the loop stops.
    while (start < mapping.size()) {
        std::size_t end = mapping.find(',', start);
        if (end == std::string::npos) end = mapping.size();
        const std::string entry = mapping.substr(start, end - start);
        start = end + 1;
        // Splits at the last equals sign, so a heading may contain one: "A=B=x" gives heading
        // "A=B" and field "x". An entry without any is skipped.
        const std::size_t equals = entry.rfind('=');
        if (equals == std::string::npos) continue;
        // Both sides go through HeadingKey before they are compared. Columns with the same key all
        // get the field.
        for (int c = 0; c < columns; ++c)
            if (HeadingKey(header_[std::size_t(c)]) == HeadingKey(entry.substr(0, equals)))
                SetField(c, entry.substr(equals + 1));
    }
}

// A column out of range is ignored, and a field name that is not known sets the column to not
// read.
void frmListMapping::SetField(int column, const std::string& field) {
    if (column < 0 || column >= int(cboField.size())) return;
    const std::optional<ListField> known = ListFieldNamed(field);
    QComboBox* box = cboField[std::size_t(column)];
    box->setCurrentIndex(known ? box->findData(q(ListFieldName(*known))) : 0);
}

// Columns not read leave no trace: with the second of three skipped, the text is like "A=x,C=y".
std::string frmListMapping::mapping() const {
    std::string text;
    for (std::size_t c = 0; c < cboField.size(); ++c) {
        const std::string field = cboField[c]->currentData().toString().toStdString();
        if (field.empty()) continue;
        text += (text.empty() ? "" : ",") + TrimmedCell(header_[c]) + "=" + field;
    }
    return text;
}

}  // namespace radiocps
