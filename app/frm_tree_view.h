#pragma once
// The navigation tree docked beside the channel editor: one node per editor under a root
// named after the software. A click on a node is reported with the node's key.

#include <QString>
#include <QWidget>

#include "core/app_context.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace radiocps {

class frmTreeView : public QWidget {
    Q_OBJECT
public:
    explicit frmTreeView(AppContext& context, QWidget* parent = nullptr);

    // Root text and the node texts of the current language.
    void RefreshDisplay();

    QTreeWidget* Tree0() const { return tree_; }
    QTreeWidgetItem* node(const QString& key) const;
    // Keys in display order, root first.
    QStringList keys() const;
    // Acts as a click on the node with this key.
    void clickNode(const QString& key);

signals:
    void nodeClicked(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& context_;
    QTreeWidget* tree_;
};

}  // namespace radiocps
