#pragma once
// The channel window: the two VFOs and the 200 memory channels in one grid, edited in place,
// with the band selector above. Every accepted edit goes into the image at once through the
// channel record model.

#include <QWidget>
#include <functional>

#include "core/app_context.h"
#include "editors/channels/channel_record_model.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace radiocps {

class ChannelEditActions;
class EditorGrid;
struct GridKey;
enum class EditEnd;

class FrmChannel : public QWidget {
    Q_OBJECT
public:
    explicit FrmChannel(AppContext& context, QWidget* parent = nullptr);

    // Texts that follow the language: frame, band label, headers, the tone list's "None".
    void RefreshDisplay();
    // The band selector and every row from the image.
    void RefreshData();
    // The same, keeping the current cell and the selected rows (after an undo, a paste, a
    // channel operation).
    void ReloadRows();
    // Byte 0x0E18 = the first channel with an RX frequency (before a write to the radio).
    void SetCurrentCH();
    // Closes an open in-place editor, storing a text edit as leaving it does.
    void TransferFocus();
    void SaveData() { TransferFocus(); }

    // A change of the image made from this window (a band change, the memory map, an
    // operation on whole channels): one undo step that ends with the views reloaded, since
    // loading erases channels outside the bands and that belongs to the same step. The main
    // window hands in its own door, which reloads every view; until then this table reloads.
    using ChangeHandler =
        std::function<void(const EditLabel& label, const std::function<void()>& change)>;
    void setChangeHandler(ChangeHandler handler) { changeHandler_ = std::move(handler); }
    void ApplyChange(const EditLabel& label, const std::function<void()>& change);
    // The memory map opened by the service gesture; by default a modal FrmMemoryMap.
    void setMemoryMapOpener(std::function<void()> opener) { openMemoryMap_ = std::move(opener); }

    EditorGrid* grid() const { return grid_; }
    // Copy, paste and the operations on whole channels.
    ChannelEditActions& editActions() const { return *actions_; }
    QComboBox* bandSelector() const { return cboGenFreq_; }
    QLineEdit* textEditor() const { return txtMemChannel_; }
    QComboBox* toneList() const { return toneList_; }
    QComboBox* valueList() const { return valueList_; }
    const ChannelRecordModel& model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(int row);
    void showAll();
    void openEditor();
    void onGridKeyDown(GridKey& key);
    void onEditFinished(int row, int col, EditEnd how, bool stored);
    void onListChosen(QComboBox* list);
    void onBandChosen(int index);
    void fillToneList();
    void applyColumnWidths();

    AppContext& context_;
    ChannelRecordModel model_;
    QGroupBox* fraGeneral_ = nullptr;
    QLabel* lblGeneral_ = nullptr;
    QComboBox* cboGenFreq_ = nullptr;
    EditorGrid* grid_ = nullptr;
    QLineEdit* txtMemChannel_ = nullptr;
    QComboBox* toneList_ = nullptr;   // cboFeature(0)
    QComboBox* valueList_ = nullptr;  // cboFeature(1)
    ChangeHandler changeHandler_;
    std::function<void()> openMemoryMap_;
    ChannelEditActions* actions_ = nullptr;
};

}  // namespace radiocps
