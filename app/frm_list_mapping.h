#pragma once
// The columns of a channel list whose header is of no layout known: the file's first rows, and
// under each heading the field that column gives (or none). OK reads the list with that
// mapping; Cancel, Esc and the close box read nothing.

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace radiocps {

struct AppContext;

class frmListMapping : public QDialog {
    Q_OBJECT
public:
    // `rows`: the header, then the first rows of the list. `mapping`: a mapping to start from
    // ("Heading=field,..."), as kept for the same header.
    frmListMapping(AppContext& context, std::vector<std::vector<std::string>> rows,
                   const std::string& mapping, QWidget* parent = nullptr);

    // "Heading=field,..." of the columns given a field.
    std::string mapping() const;
    // Chooses a field for a column by its heading's place (tests, and the start mapping).
    void SetField(int column, const std::string& field);

    QLabel* lblHeading = nullptr;
    QTableWidget* grid = nullptr;
    std::vector<QComboBox*> cboField;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    std::vector<std::string> header_;
};

}  // namespace radiocps
