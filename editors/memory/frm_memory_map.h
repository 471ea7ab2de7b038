#pragma once
// The memory map window: every byte of the image in hexadecimal, edited in place. Edits stay
// in the window until OK writes all 8192 bytes back; Cancel, Esc and the close box store
// nothing.

#include <QDialog>

#include "core/app_context.h"
#include "editors/memory/memory_map_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace radiocps {

class EditorGrid;
struct GridKey;
enum class EditEnd;

class FrmMemoryMap : public QDialog {
    Q_OBJECT
public:
    explicit FrmMemoryMap(AppContext& context, QWidget* parent = nullptr);

    EditorGrid* grid() const { return grid_; }
    QLineEdit* cellEditor() const { return txtMemory_; }
    QLineEdit* addressBox() const { return txtAddr_; }
    QLabel* valueLabel() const { return lblValue_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGrid();
    void layoutGrid();
    void openEditor(std::optional<QChar> typed = std::nullopt);
    void onGridKeyDown(GridKey& key);
    void onEditFinished(int row, int col, EditEnd how, bool stored);
    void showCell(int row, int col);
    void jump();

    AppContext& context_;
    MemoryMapModel model_;
    EditorGrid* grid_ = nullptr;
    QLineEdit* txtMemory_ = nullptr;
    QLineEdit* txtAddr_ = nullptr;
    QLabel* lblValue_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString rememberedAddress_;
    bool selectOnRelease_ = false;
};

}  // namespace radiocps
