/*
 * Builds menus, a tool bar and a dock from the table in ToolLayout, and lets callers reach each
 * action by band and tool name. LoadLayout has to come first: it builds the bands once, then
 * resets captions, availability and check marks on every call. Two maps filled during the build,
 * one of actions and one of menus, answer the later lookups, and an unknown name does nothing or
 * gives an empty answer. Clicks and the closing of the dock leave as signals, so the receiver
 * decides what they mean.
 */
#include "app/tool_pack.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/tool_layout.h"

namespace radiocps {

namespace {
QString q(const char* s) { return QString::fromUtf8(s ? s : ""); }
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

ToolPack::ToolPack(QMainWindow* window) : QObject(window), window_(window) {}

void ToolPack::build() {
    built_ = true;
    window_->setContextMenuPolicy(Qt::NoContextMenu);  // bands change through the View menu

    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(bands::kToolBar);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    window_->addToolBar(Qt::TopToolBarArea, toolBar_);

    treeBand_ = new QDockWidget(window_);
    treeBand_->setObjectName(bands::kTree);
    // Closable is the only feature given, so the user can close the dock but not drag or float it.
    treeBand_->setFeatures(QDockWidget::DockWidgetClosable);
    treeBand_->installEventFilter(this);
    window_->addDockWidget(Qt::LeftDockWidgetArea, treeBand_);

    window_->statusBar()->setObjectName(bands::kStatusBar);

    // One pass in table order: a submenu entry creates the menu that later entries of its band
    // look up. An entry placed before its menu would still get an action in tools_, but that
    // action would appear in no menu.
    for (const ToolEntry& t : ToolLayout()) {
        const QString band = q(t.band), name = q(t.name);
        if (t.kind == ToolKind::HostedWindow) continue;
        QAction* action = nullptr;
        if (t.kind == ToolKind::Separator) {
            if (band == bands::kToolBar)
                toolBar_->addSeparator();
            else if (menus_.count(band))
                menus_[band]->addSeparator();
            // Separators share an empty name within their band, so they are kept out of tools_.
            continue;
        }
        if (t.kind == ToolKind::Submenu) {
            auto* submenu = new QMenu(window_);
            submenu->setObjectName(q(t.opens));
            menus_[q(t.opens)] = submenu;
            // The menu's own action stands for the submenu, so captions and availability work on
            // it as on other tools.
            action = submenu->menuAction();
        } else {
            action = new QAction(window_);
            action->setCheckable(t.kind == ToolKind::Toggle);
            if (t.icon) action->setIcon(QIcon(q(t.icon)));
            // In the table only menu entries have keys. If the tool bar's copy had the same
            // shortcut, Qt would find it ambiguous and trigger neither action.
            if (t.keys) action->setShortcut(QKeySequence(q(t.keys)));
            connect(action, &QAction::triggered, this, [this, action, name] {
                // Check marks belong to the window, not to the click: undo the menu's own
                // toggle before the window decides.
                if (action->isCheckable()) action->setChecked(!action->isChecked());
                // The band is not reported, so miSave looks the same from the menu and from the
                // tool bar.
                emit toolClicked(name);
            });
        }
        action->setObjectName(name);
        tools_[{band, name}] = action;
        if (band == bands::kMenuBar)
            window_->menuBar()->addAction(action);
        else if (band == bands::kToolBar)
            toolBar_->addAction(action);
        else if (menus_.count(band))
            menus_[band]->addAction(action);
    }
}

void ToolPack::LoadLayout(int lang) {
    if (!built_) build();
    lang_ = lang;
    for (const ToolEntry& t : ToolLayout()) {
        if (t.kind == ToolKind::Separator || t.kind == ToolKind::HostedWindow) continue;
        QAction* a = tool(q(t.band), q(t.name));
        if (!a) continue;
        a->setText(q(ToolCaption(t, lang)));
        a->setEnabled(true);
        // setChecked raises toggled, not triggered, so this reset is not reported as a click.
        if (a->isCheckable()) a->setChecked(false);
    }
    treeBand_->setWindowTitle(q(BandCaption(bands::kTree, lang)));
    toolBar_->setWindowTitle(q(BandCaption(bands::kToolBar, lang)));
}

bool ToolPack::hasTool(const QString& band, const QString& name) const {
    return tools_.count({band, name}) > 0;
}

QAction* ToolPack::tool(const QString& band, const QString& name) const {
    // Uses find because operator[] would insert a null action for an unknown name, which hasTool
    // would then count as a tool.
    auto it = tools_.find({band, name});
    return it == tools_.end() ? nullptr : it->second;
}

void ToolPack::setCaption(const QString& band, const QString& name, const QString& caption) {
    if (QAction* a = tool(band, name)) a->setText(caption);
}
QString ToolPack::caption(const QString& band, const QString& name) const {
    QAction* a = tool(band, name);
    return a ? a->text() : QString();
}

void ToolPack::setChecked(const QString& band, const QString& name, bool checked) {
    if (QAction* a = tool(band, name)) {
        // A tool built as a plain command cannot show a mark, so it is made checkable first.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}
bool ToolPack::isChecked(const QString& band, const QString& name) const {
    QAction* a = tool(band, name);
    return a && a->isChecked();
}

void ToolPack::setEnabled(const QString& band, const QString& name, bool enabled) {
    if (QAction* a = tool(band, name)) a->setEnabled(enabled);
}
bool ToolPack::isEnabled(const QString& band, const QString& name) const {
    QAction* a = tool(band, name);
    return a && a->isEnabled();
}

QWidget* ToolPack::bandWidget(const QString& band) const {
    if (band == bands::kToolBar) return toolBar_;
    if (band == bands::kTree) return treeBand_;
    if (band == bands::kStatusBar) return window_->statusBar();
    if (band == bands::kMenuBar) return window_->menuBar();
    return nullptr;
}

void ToolPack::setBandVisible(const QString& band, bool visible) {
    if (QWidget* w = bandWidget(band)) w->setVisible(visible);
}

bool ToolPack::isBandVisible(const QString& band) const {
    QWidget* w = bandWidget(band);
    // isHidden asks about the band alone; isVisible would also be false while the main window is
    // not shown.
    return w && !w->isHidden();
}

void ToolPack::hostWindow(const QString& band, const QString& name, QWidget* window) {
    // The dock is null until the first LoadLayout, so an earlier call has no effect; nor has
    // hosting the same window again.
    if (band == bands::kTree && name == QLatin1String("frmTreeView") && treeBand_ &&
        treeBand_->widget() != window)
        treeBand_->setWidget(window);
}

void ToolPack::recalcLayout() {
    if (window_->layout()) window_->layout()->activate();
}

QMenu* ToolPack::menu(const QString& band) const {
    auto it = menus_.find(band);
    return it == menus_.end() ? nullptr : it->second;
}

QStatusBar* ToolPack::statusBar() const { return window_->statusBar(); }

bool ToolPack::eventFilter(QObject* watched, QEvent* event) {
    // Only the user closes the band (its close button); hiding it from the View menu is a
    // hide, not a close.
    if (watched == treeBand_ && event->type() == QEvent::Close)
        emit bandClosed(QString::fromLatin1(bands::kTree));
    // The event is passed on, so the dock still closes after the signal.
    return QObject::eventFilter(watched, event);
}

}  // namespace radiocps
