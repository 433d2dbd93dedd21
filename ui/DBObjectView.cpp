// The object tree of the main window and its popup commands.
#include "ui/DBObjectView.h"

#include "app/Prompts.h"
#include "db/DBDictionary.h"
#include "db/DBLogon.h"
#include "db/DBObjectFactory.h"
#include "db/SqlExecutor.h"
#include "platform/dac/Connection.h"
#include "ui/ObjectIcons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

// These texts label the group nodes and are also used to find them and to tell a table from a
// view.
const QString tablesText = QStringLiteral("Tables");
const QString viewsText = QStringLiteral("Views");

// The function-local statics hold one pair of hooks for every view, set through SetTableDesigner;
// an empty function means the hook is not installed.
TDBObjectView::CreateTableHook& createTableHook()
{
    static TDBObjectView::CreateTableHook hook;
    return hook;
}

TDBObjectView::ViewStructHook& viewStructHook()
{
    static TDBObjectView::ViewStructHook hook;
    return hook;
}

// The hourglass on the tree for the lifetime of the object, also when an exception leaves.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* widget) : widget_(widget) { widget_->setCursor(Qt::WaitCursor); }
    ~WaitCursor() { widget_->unsetCursor(); }
    // Copying is deleted so that the cursor is never unset twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* widget_;
};

QString unavailableTip()
{
    return QStringLiteral("Not available in this version: needs the table designer.");
}

} // namespace

// Replaces both hooks. Status tips are set only when the menu is first built, but enabling checks
// the hooks on each EnableTreeMenu and UpdateSelectionItems call.
void TDBObjectView::SetTableDesigner(CreateTableHook Create, ViewStructHook ViewStruct)
{
    createTableHook() = std::move(Create);
    viewStructHook() = std::move(ViewStruct);
}

TDBObjectView::TDBObjectView() : SqlExecutor(std::make_unique<TUniSqlExecutor>()) {}

TDBObjectView::~TDBObjectView() = default;

void TDBObjectView::Load(TDBObjectFactory* Factory)
{
    // The factory and dictionary are stored before any step below reads them. The old combo
    // connection is dropped because Load runs again after every logon, and stacked connections
    // would run SchemaChange several times.
    DBObjectFactory = Factory;
    Dictionary = Factory->GetDictionary();
    SqlExecutor->SetConnection(Factory->GetConnection());
    disconnect(SchemaCombo, nullptr, this, nullptr);
    // The user's choice only: filling the list never reloads the tree half-way.
    connect(SchemaCombo, &QComboBox::activated, this, &TDBObjectView::SchemaChange);
    FillSchemas();
    BuildTree();
    ReloadObjects();
    EnableTreeMenu();
    // For ODBC the three commands are only hidden; whether they are enabled stays unchanged.
    if (Dictionary->GetProviderName() == QLatin1String("ODBC")) {
        CreateTableItem->setVisible(false);
        DropTableItem->setVisible(false);
        ViewStructItem->setVisible(false);
    }
}

void TDBObjectView::FillSchemas()
{
    SchemaCombo->clear();
    // Without schemas the combo stays empty and hidden, so GetSchema and the object loads use an
    // empty schema.
    const bool hasSchemas = Dictionary->HasSchemas();
    SchemaLabel->setVisible(hasSchemas);
    SchemaCombo->setVisible(hasSchemas);
    if (!hasSchemas)
        return;
    SchemaCombo->addItems(Dictionary->GetSchemas());
    // An exact match is required. When the current schema is not in the list, findText gives -1,
    // the combo shows nothing, and Dictionary->Schema becomes empty.
    SchemaCombo->setCurrentIndex(SchemaCombo->findText(Dictionary->GetCurrentSchema(), Qt::MatchExactly));
    SchemaCombo->setEnabled(true);
    Dictionary->Schema = SchemaCombo->currentText();
}

void TDBObjectView::BuildTree()
{
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // All of the tree's connections to this view are dropped first, so that repeated Loads connect
    // each signal only once.
    disconnect(Tree, nullptr, this, nullptr);
    connect(Tree, &QTreeWidget::currentItemChanged, this, &TDBObjectView::TreeSelectionChange);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, &TDBObjectView::TreeDblClick);
    // The node under the pointer is selected and the menu items are updated before the popup
    // opens. The position arrives in viewport coordinates and is mapped to global ones.
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        TreeContextMenu(pos);
        TreeMenu->popup(Tree->viewport()->mapToGlobal(pos));
    });
    BuildTreeMenu();
    Tree->clear();
    // The tree has one root and two group nodes. ShowIndicator gives each group an expand arrow
    // even while it has no children.
    auto* root = new QTreeWidgetItem(Tree, {RootText()});
    root->setIcon(0, ObjectIcon(TObjectIcon::Database));
    for (const auto& [text, icon] : {std::pair{tablesText, TObjectIcon::Tables}, std::pair{viewsText, TObjectIcon::Views}}) {
        auto* group = new QTreeWidgetItem(root, {text});
        group->setIcon(0, ObjectIcon(icon));
        group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

QString TDBObjectView::RootText() const
{
    // An Oracle connection names its database in the server text, not in its database name.
    QString text = Dictionary->GetDatabaseName();
    // Falls back from the database name to the connection's server text, then to the provider
    // name.
    if (text.isEmpty())
        text = DBObjectFactory->GetConnection()->server();
    return text.isEmpty() ? Dictionary->GetProviderName() : text;
}

void TDBObjectView::BuildTreeMenu()
{
    // The menu is built once, with RefreshItem as the marker.
    if (RefreshItem)
        return;
    // value(0) gives the first existing action, or null when the menu is empty. Inserting before
    // it puts the five commands at the top in this order; a null target appends them.
    QAction* before = TreeMenu->actions().value(0);
    const auto make = [&](const QString& caption, const QString& hint, void (TDBObjectView::*click)()) {
        auto* item = new QAction(caption, TreeMenu);
        item->setToolTip(hint);
        item->setStatusTip(hint);
        connect(item, &QAction::triggered, this, click);
        TreeMenu->insertAction(before, item);
        return item;
    };
    RefreshItem = make(QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"), &TDBObjectView::RefreshClick);
    CreateTableItem = make(QStringLiteral("Create Table"), QStringLiteral("Create New Table"), &TDBObjectView::CreateTableClick);
    DropTableItem = make(QStringLiteral("Drop Table"), QStringLiteral("Drop Table"), &TDBObjectView::DropTableClick);
    ViewStructItem = make(QStringLiteral("View Table Struct"), QStringLiteral("View Table Struct"), &TDBObjectView::ViewTableStructClick);
    ViewDataItem = make(QStringLiteral("View Table Data"), QStringLiteral("View Table Data"), &TDBObjectView::ViewTableDataClick);
    if (!createTableHook())
        CreateTableItem->setStatusTip(unavailableTip());
    if (!viewStructHook())
        ViewStructItem->setStatusTip(unavailableTip());
    // The commands stay disabled until EnableTreeMenu runs at the end of Load.
    DisableTreeMenu();
}

void TDBObjectView::ReloadObjects()
{
    // The hourglass covers both loads and is removed even when a load throws.
    WaitCursor wait(Tree);
    LoadTables();
    LoadViews();
    Tree->viewport()->update();
}

void TDBObjectView::LoadTables()
{
    LoadObjects(tablesText, Dictionary->GetTables(SchemaCombo->currentText()), ObjectIcon(TObjectIcon::Table));
}

void TDBObjectView::LoadViews()
{
    LoadObjects(viewsText, Dictionary->GetViews(SchemaCombo->currentText()), ObjectIcon(TObjectIcon::View));
}

void TDBObjectView::LoadObjects(const QString& Group, const QStringList& Names, const QIcon& Icon)
{
    // The group is found by its text under the root. With no root or no such group nothing is
    // loaded.
    QTreeWidgetItem* group = FindChildNode(Tree->topLevelItem(0), Group);
    if (!group)
        return;
    // takeChildren detaches the old nodes and qDeleteAll frees them before the new list goes in.
    qDeleteAll(group->takeChildren());
    QList<QTreeWidgetItem*> items;
    items.reserve(Names.size());
    for (const QString& name : Names) {
        auto* item = new QTreeWidgetItem({name});
        item->setIcon(0, Icon);
        items << item;
    }
    group->addChildren(items);
    QTreeWidgetItem* root = Tree->topLevelItem(0);
    root->setExpanded(true);
    // The root and every group are expanded, so the names show without a click.
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
}

QTreeWidgetItem* TDBObjectView::FindChildNode(QTreeWidgetItem* Parent, const QString& Text)
{
    if (!Parent)
        return nullptr;
    for (int i = 0; i < Parent->childCount(); ++i) {
        if (Parent->child(i)->text(0) == Text)
            return Parent->child(i);
    }
    return nullptr;
}

void TDBObjectView::Clear()
{
    SchemaCombo->clear();
    SchemaCombo->setEnabled(false);
    Tree->clear();
    DisableTreeMenu();
}

void TDBObjectView::EnableTreeMenu()
{
    // Drop is enabled here but corrected at once by UpdateSelectionItems from the current
    // selection; Create depends only on its hook being installed.
    for (QAction* item : {RefreshItem, DropTableItem, ViewDataItem})
        item->setEnabled(true);
    CreateTableItem->setEnabled(bool(createTableHook()));
    UpdateSelectionItems();
}

void TDBObjectView::DisableTreeMenu()
{
    // Each action is checked for null because Clear may run before BuildTreeMenu has created them.
    for (QAction* item : {RefreshItem, CreateTableItem, DropTableItem, ViewStructItem, ViewDataItem}) {
        if (item)
            item->setEnabled(false);
    }
}

QString TDBObjectView::GetSchema() const
{
    return SchemaCombo->currentText();
}

QString TDBObjectView::GetSelectedTable() const
{
    const QTreeWidgetItem* node = Tree->currentItem();
    // Only level-2 nodes count, the root being level 0 and the groups level 1. Selecting the
    // "Tables" group itself has no grandparent and gives an empty name.
    if (!node || !node->parent() || !node->parent()->parent())
        return {};
    return node->parent()->text(0) == tablesText ? node->text(0) : QString();
}

QString TDBObjectView::GetSelectedObject() const
{
    const QTreeWidgetItem* node = Tree->currentItem();
    if (!node || !node->parent() || !node->parent()->parent())
        return {};
    return node->text(0);
}

void TDBObjectView::Refresh()
{
    ReloadObjects();
}

void TDBObjectView::SchemaChange()
{
    const QString schema = SchemaCombo->currentText();
    // The root shows the chosen schema, and the logon is told about it before the reload.
    // Dictionary->Schema is set only afterwards; the loads take the schema from the combo instead.
    if (QTreeWidgetItem* root = Tree->topLevelItem(0))
        root->setText(0, schema);
    DBObjectFactory->GetDBLogon()->SetMySQLDatabase(schema);
    ReloadObjects();
    Dictionary->Schema = schema;
}

void TDBObjectView::UpdateSelectionItems()
{
    // Nothing is done before the menu exists or while it is disabled, so a selection change after
    // Clear cannot enable Drop.
    if (!DropTableItem || !RefreshItem->isEnabled())
        return;
    const bool table = !GetSelectedTable().isEmpty();
    DropTableItem->setEnabled(table);
    // Structure needs both a selected table and an installed hook.
    ViewStructItem->setEnabled(table && bool(viewStructHook()));
}

void TDBObjectView::TreeSelectionChange()
{
    UpdateSelectionItems();
}

void TDBObjectView::TreeDblClick()
{
    // A double click does the same as "View Table Data".
    if (OnViewData)
        OnViewData();
}

void TDBObjectView::TreeContextMenu(const QPoint& Pos)
{
    if (QTreeWidgetItem* node = Tree->itemAt(Pos))
        Tree->setCurrentItem(node);
    UpdateSelectionItems();
}

void TDBObjectView::RefreshClick()
{
    Refresh();
}

void TDBObjectView::CreateTableClick()
{
    if (createTableHook())
        createTableHook()(*DBObjectFactory);
    // The refresh runs even without a hook or when the designer created nothing.
    Refresh();
}

void TDBObjectView::DropTableClick()
{
    const QString table = GetSelectedTable();
    if (table.isEmpty()) {
        prompts().information(QStringLiteral("Please select a table."));
        return;
    }
    // The drop runs only after confirmation, with SQL from the dictionary for the combo's schema.
    if (!prompts().confirm(QStringLiteral("Confirm"), QStringLiteral("Drop table ") + table + QLatin1Char('?')))
        return;
    SqlExecutor->Execute(Dictionary->GetDropTableSQL(GetSchema(), table));
    Refresh();
}

void TDBObjectView::ViewTableStructClick()
{
    const QString table = GetSelectedTable();
    if (table.isEmpty()) {
        prompts().information(QStringLiteral("Please select a table."));
        return;
    }
    // The hook gets the schema from the combo and the table's name as the tree shows it.
    if (viewStructHook())
        viewStructHook()(*DBObjectFactory, GetSchema(), table);
}

void TDBObjectView::ViewTableDataClick()
{
    if (OnViewData)
        OnViewData();
}
