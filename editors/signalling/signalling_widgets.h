#pragma once
// Controls shared by the signalling dialogs: text boxes held to a key rule (typed and pasted
// text alike), Enter moving on to the next control, and the refusal box of the grid editors.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_context.h"

class QDialog;
class QPushButton;

namespace radiocps {
class EditorGrid;
}

namespace radiocps::signalling {

using TextRule = std::function<std::string(std::string_view)>;

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline std::string ss(const QString& text) { return text.toStdString(); }

// A line edit for a code or a name: every text that reaches it passes the rule; on focus it
// remembers its text and selects it; Esc puts the remembered text back; Enter moves on.
class RuleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    RuleLineEdit(TextRule rule, int maxLength, QWidget* parent = nullptr);
    const QString& remembered() const { return remembered_; }
    // The loaded text: shown, and what Esc or a refusal brings back until the box is entered.
    void setLoadedText(const QString& text) {
        setText(text);
        remembered_ = this->text();
    }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextRule rule_;
    QString remembered_;
};

// A drop-down list (no free text) of the given entries; Enter moves on to the next control.
QComboBox* MakeList(const std::vector<std::string>& entries, const QString& name, QWidget* parent);

// The line edit laid over grid cells; its keys are filtered by the grid.
QLineEdit* MakeCellEditor(const QString& name, QWidget* parent);

// Keeps a column as wide as the grid less the given twips, as the grid is resized.
void FillWithColumn(EditorGrid* grid, int col, int lessTwips);

// Opens a grid's in-place editor as the signalling lists do: a click, Enter, or a key that
// `opensOn` accepts. `open` gets the typed character when it should replace the cell text.
using OpenEditor = std::function<void(std::optional<QChar> typed)>;
using OpeningKey = std::function<bool(QChar key, std::optional<QChar>& typed)>;
void ConnectEditorTriggers(EditorGrid* grid, QObject* owner, OpenEditor open,
                           OpeningKey opensOn = nullptr);

// A box with only an OK button and the program's own title.
void ShowRefusal(AppContext& context, const QString& message);

// "&OK" / "&Cancel" in the dialog's language, named "Command1(0)" and "Command1(1)"; Enter
// in a field never presses them.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
DialogButtons MakeDialogButtons(QDialog* dialog, const QString& okText, const QString& cancelText);

}  // namespace radiocps::signalling
