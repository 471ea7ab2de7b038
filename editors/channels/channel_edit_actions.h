#pragma once
// The channel table's commands on whole channels: copy, cut, paste, clear, insert, remove,
// move up and down, sort. Rows are selected by their header (click, Shift, Ctrl); without a
// selection a command takes the current row. Each command that changes the image is one undo
// step. The row header's context menu offers them, and the main window's Edit menu calls them.

#include <QObject>
#include <vector>

#include "core/app_context.h"
#include "core/edit_history.h"

class QMenu;
class QPoint;

namespace radiocps {

class EditorGrid;
class FrmChannel;
class ChannelRecordModel;
struct GridKey;

class ChannelEditActions : public QObject {
    Q_OBJECT
public:
    ChannelEditActions(FrmChannel& window, AppContext& context, ChannelRecordModel& model,
                       EditorGrid& grid);

    void Copy();
    void Cut();
    void Paste();
    void ClearSelected();  // Delete: asks first
    void InsertChannel();  // at the current row; asks before channel 199 drops off the end
    void RemoveSelected();
    void MoveUp();
    void MoveDown();
    void SortByRx();

    // Delete, Alt+Up and Alt+Down on the grid; true when the key was one of them.
    bool handleKey(const GridKey& key);

    // Which commands can act now; the menus grey out the others.
    struct Availability {
        bool copy = false;      // copy, cut, remove: a channel to act on
        bool paste = false;     // a channel row to paste into and channels or text to paste
        bool clear = false;     // a programmed channel among the selected ones
        bool insert = false;    // the current row is a channel
        bool moveUp = false;    // the first selected channel is not channel 0
        bool moveDown = false;  // the last selected channel is not channel 199
        bool sort = false;      // two channels or more
    };
    Availability availability() const;

    // The table rows of the selected channels (rows selected by their header), or the current
    // row when it is a channel and no row is selected. VFO rows never take part.
    std::vector<int> selectedRows() const;
    // Selects these table rows (as header clicks would); the first becomes current.
    void selectRows(const std::vector<int>& rows);

    // The row header's context menu (built for each showing, in the current language).
    QMenu* buildMenu(QWidget* parent);

signals:
    // The selection, the current row or the clipboard changed: so may the availability.
    void availabilityChanged();

private:
    void showHeaderMenu(const QPoint& position);
    // Runs one change to whole channels as one undo step (the table reloads within it), then
    // selects the rows `apply` returns: where the changed channels now are. The step keeps
    // `rowsBefore` (none: the same rows) and those rows, so that undo and redo select the
    // same channels again.
    template <typename Change>
    void change(const EditLabel& label, const std::vector<int>& rowsBefore, Change&& apply);
    std::vector<int> selectedChannels() const;

    FrmChannel& window_;
    AppContext& context_;
    ChannelRecordModel& model_;
    EditorGrid& grid_;
};

}  // namespace radiocps
