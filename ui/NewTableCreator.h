// The new-table flow and the table-structure view.
#pragma once

// The object tree's table commands: a new table through a fresh table designer, and the
// structure of an existing table in a view-only designer.

#include <QString>
#include <QStringList>
#include <memory>

class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TSqlExecutor;
class TTableCreator;

// Carries the initial table name of the designer.
class TTableCreateHelper {
public:
    QString TableName;
};

// Prepares the designer and shows it.
class TCreateTableCommand {
public:
    TCreateTableCommand();
    ~TCreateTableCommand();

    void SetDictionary(TDBDictionary* Dictionary) { this->Dictionary = Dictionary; }
    void SetHelper(TTableCreateHelper* Helper) { TableHelper = Helper; }
    void SetCreator(TTableCreator* Creator);
    QString GetTableName() const;
    // True when the designer created a table.
    bool Execute();

    QStringList FieldList;
    TTableCreateHelper* TableHelper = nullptr; // not owned
    TTableCreator* Creator = nullptr;          // not owned
    std::unique_ptr<TCreateTableDlg> Dialog;
    TDBDictionary* Dictionary = nullptr; // not owned
};

class TNewTableCreator {
public:
    // True when the designer created a table. Without a table creator for the database type
    // the user is told so and nothing else happens.
    bool Execute();

    TDBObjectFactory* DBObjectFactory = nullptr; // not owned; set before Execute
    TSqlExecutor* SqlExecutor = nullptr;         // not owned
    QString TableName;                           // as the designer showed it when it closed
};

// "Create Table is not supported for <type>." when the factory makes no table creator.
QString TableCreatorMissingText(const QString& DBType);

// The table's structure in a view-only designer.
void ShowTableStructure(TDBObjectFactory& Factory, const QString& Schema, const QString& Table);

// Installs both commands in the object tree; RemoveTableDesigner takes them away.
void InstallTableDesigner();
void RemoveTableDesigner();
