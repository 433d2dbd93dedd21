#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QIcon;
class QLabel;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class TDBDictionary;
class TDBObjectFactory;
class TUniSqlExecutor;

// The object tree of the main window: the schema list above a tree of the database, its
// "Tables" and "Views" and their names; five commands at the top of the tree's popup menu.
// Names are shown and used exactly as the dictionary gives them.
class TDBObjectView : public QObject {
public:
    TDBObjectView();
    ~TDBObjectView() override;

    // The main window's controls (not owned); set before Load.
    QTreeWidget* Tree = nullptr;
    QLabel* SchemaLabel = nullptr;
    QComboBox* SchemaCombo = nullptr;
    QMenu* TreeMenu = nullptr;
    // Called for a double click and "View Table Data"; unset means nothing happens.
    std::function<void()> OnViewData;

    // The table designer's two entries, installed by the windows that provide them; without
    // them "Create Table" and "View Table Struct" stay disabled.
    using CreateTableHook = std::function<void(TDBObjectFactory& Factory)>;
    using ViewStructHook = std::function<void(TDBObjectFactory& Factory, const QString& Schema, const QString& Table)>;
    static void SetTableDesigner(CreateTableHook Create, ViewStructHook ViewStruct);

    TDBObjectFactory* DBObjectFactory = nullptr;
    TDBDictionary* Dictionary = nullptr;
    std::unique_ptr<TUniSqlExecutor> SqlExecutor;

    QAction* RefreshItem = nullptr;
    QAction* CreateTableItem = nullptr;
    QAction* DropTableItem = nullptr;
    QAction* ViewStructItem = nullptr;
    QAction* ViewDataItem = nullptr;

    // After every successful logon: schemas, tree, objects, popup commands.
    void Load(TDBObjectFactory* Factory);
    // At log-off: empty schema list and tree, popup commands disabled.
    void Clear();
    QString GetSchema() const;
    // The selected node's text when it is a table (level 2 under "Tables"); else empty.
    QString GetSelectedTable() const;
    // The selected node's text when it is a table or a view; else empty.
    QString GetSelectedObject() const;
    void Refresh();

    void FillSchemas();
    void BuildTree();
    void BuildTreeMenu();
    void ReloadObjects();
    void LoadTables();
    void LoadViews();
    void EnableTreeMenu();
    void DisableTreeMenu();

    void SchemaChange();
    void TreeSelectionChange();
    void TreeDblClick();
    // A right click: the node under the pointer becomes the selected one, then the menu's
    // items are set for it (the menu opens afterwards).
    void TreeContextMenu(const QPoint& Pos);
    void RefreshClick();
    void CreateTableClick();
    void DropTableClick();
    void ViewTableStructClick();
    void ViewTableDataClick();

private:
    // The database's name; for a connection without one its server text, else the provider.
    QString RootText() const;
    void LoadObjects(const QString& Group, const QStringList& Names, const QIcon& Icon);
    static QTreeWidgetItem* FindChildNode(QTreeWidgetItem* Parent, const QString& Text);
    void UpdateSelectionItems();
};
