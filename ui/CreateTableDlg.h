// The table designer.
#pragma once

// The table designer: schema, name, columns and indexes of a new table, its script, and the
// table created through the script window. In view-only mode it shows an existing table.

#include "db/NameValueList.h"

#include <QDialog>
#include <memory>

class TDBDictionary;
class TStringGrid;
class TTableCreateExecuteForm;
class TTableCreator;
class TTableInfo;

namespace Ui {
class TCreateTableDlg;
}

// The name cut to MaxLength - Digits bytes, "_" and a number padded to Digits - 1 places: one
// more than the number after the cut when there is one, else 1.
QString NextNumberedName(const QString& Name, int MaxLength, int Digits);

class TCreateTableDlg : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum { colFieldName, colDataType, colDefault, colNotNull, colPrimaryKey, colAutoIncrement };
    enum { colIndexName, colIndexColumns, colIndexType };

    explicit TCreateTableDlg(QWidget* parent = nullptr);
    ~TCreateTableDlg() override;

    void SetReadOnly();
    void SetCreator(TTableCreator* Creator);
    void LoadSchemas(TDBDictionary& Dictionary);
    void SetTableName(const QString& Name);
    QString GetTableName() const;
    void SetFieldList(const QStringList* List) { FieldList = List; }
    void LoadFieldList();
    void LoadTableInfo(const TTableInfo& Info);
    void ResetView();

    bool Validate();
    QString CreateTable();
    std::unique_ptr<TTableInfo> GridsToTableInfo() const;

    void OKBtnClick();
    void CancelBtnClick();
    void cbbChangeViewChange();
    void cbbFieldTypeModeChange();
    void btnInsertColumnClick();
    void btnDeleteColumnClick();
    void btnInsertIndexClick();
    void btnDeleteIndexClick();

    std::unique_ptr<TTableCreateExecuteForm> ExecuteForm;
    TTableCreator* Creator = nullptr;        // not owned
    const QStringList* FieldList = nullptr;  // not owned
    NameValueList DetectedTypes;
    bool ViewOnly = false;
    bool Created = false;
    std::unique_ptr<Ui::TCreateTableDlg> ui;

private:
    void ResetGrids();
    // The open cell editors' texts go into their cells.
    void CommitEdits();
    // Shows the message with the cell of the grid made current.
    bool Refuse(TStringGrid* Grid, int Row, int Column, const QString& Message);
    void InsertRow(TStringGrid* Grid);
    void DeleteRow(TStringGrid* Grid, const QString& Message);
    QString ShownFieldName(const QString& Raw) const;
};
