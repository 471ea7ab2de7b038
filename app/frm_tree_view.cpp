/*
 * Shows a two-level tree, one root with a fixed row of nodes below it, and reports the chosen node
 * by a key instead of its text. The constructor creates the items with keys only; RefreshDisplay
 * then finds each item by key and writes its caption, so it can run again after a language change.
 * Mouse clicks, Enter and clickNode all end in the nodeClicked signal.
 */
#include "app/frm_tree_view.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace radiocps {

namespace {

// The key lives in item data, apart from the text, so lookups still work when the captions change
// language.
constexpr int kKeyRole = Qt::UserRole;

// Keys are read as Latin-1 and captions as UTF-8.
struct Node {
    const char* key;
    const char* english;
    const char* chinese;
};

// The AM node (Item9) stands before the embedded message node (Item8).
constexpr Node kNodes[] = {
    {"Item1", "Channel Information", "信道信息"},
    {"Item2", "Optional Features", "可选功能"},
    {"Item3", "DTMF", "DTMF"},
    {"Item4", "FSK", "FSK"},
    {"Item5", "2-Tone", "两音"},
    {"Item6", "5-Tone", "五音"},
    {"Item7", "Radio", "收音机"},
    {"Item9", "AM", "AM"},
    {"Item8", "Embedded Message", "嵌入信息"},
};

}  // namespace

frmTreeView::frmTreeView(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), tree_(new QTreeWidget(this)) {
    setObjectName("frmTreeView");
    tree_->setObjectName("Tree0");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);  // the tree fills the window exactly

    auto* root = new QTreeWidgetItem(tree_);
    root->setData(0, kKeyRole, QStringLiteral("Root"));
    for (const Node& n : kNodes) {
        auto* item = new QTreeWidgetItem(root);
        item->setData(0, kKeyRole, QString::fromLatin1(n.key));
    }
    // Runs after the loop because it uses the result of node() without a null check: every key in
    // kNodes needs its item by now.
    RefreshDisplay();
    tree_->setCurrentItem(node("Item1"));
    root->setExpanded(true);

    // A click on the root is reported too, with the key "Root".
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit nodeClicked(item->data(0, kKeyRole).toString());
    });
    tree_->installEventFilter(this);
}

void frmTreeView::RefreshDisplay() {
    tree_->setAccessibleName(QString::fromUtf8(context_.pick("Navigation Tree", "导航树")));
    tree_->setAccessibleDescription(QString::fromUtf8(
        context_.pick("Enter or a click opens the window a node names",
                      "回车或单击打开节点所指的窗口")));
    node("Root")->setText(0, QString::fromStdString(context_.settings.SoftName));
    for (const Node& n : kNodes)
        node(QString::fromLatin1(n.key))
            ->setText(0, QString::fromUtf8(context_.pick(n.english, n.chinese)));
}

// Linear search over the root's children; an unknown key gives nullptr.
QTreeWidgetItem* frmTreeView::node(const QString& key) const {
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (key == QLatin1String("Root")) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, kKeyRole).toString() == key) return root->child(i);
    return nullptr;
}

QStringList frmTreeView::keys() const {
    QStringList out{QStringLiteral("Root")};
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->data(0, kKeyRole).toString();
    return out;
}

// setCurrentItem does not raise itemClicked, so the signal is emitted here. An unknown key does
// nothing.
void frmTreeView::clickNode(const QString& key) {
    if (QTreeWidgetItem* item = node(key)) {
        tree_->setCurrentItem(item);
        emit nodeClicked(key);
    }
}

bool frmTreeView::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a node opens it as a click does, for keyboard users.
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the keypad's. Returning true keeps the key press
        // from the tree itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && tree_->currentItem()) {
            emit nodeClicked(tree_->currentItem()->data(0, kKeyRole).toString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace radiocps
