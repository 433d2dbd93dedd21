// The table creator: table descriptions to create scripts, and name cleaning and checks.
#pragma once

// Turns a table description into the SQL script that creates it in one dialect, and cleans and
// checks the names a user types for that dialect.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDBHelper;
class TFieldInfo;
class TSqlExecutor;
class TTableInfo;

// Cuts a text to at most MaxBytes bytes of UTF-8, keeping whole characters.
QString CutToUtf8Bytes(const QString& Text, int MaxBytes);
// The length of a text in bytes of UTF-8.
int Utf8Length(const QString& Text);

class TTableCreator {
public:
    TTableCreator() = default;
    virtual ~TTableCreator();
    TTableCreator(const TTableCreator&) = delete;
    TTableCreator& operator=(const TTableCreator&) = delete;

    // The statements built last.
    QString CreateTableSQL;
    QStringList IndexSQL;
    // Characters removed from names without complaint, removed and complained about, and
    // replaced by "_" (with complaint, then without).
    QStringList QuoteChars;
    QStringList InvalidChars;
    QStringList SeparatorChars;
    QStringList WideParenChars;
    QStringList ColumnNames;
    QString DefaultType;
    QStringList FieldTypes;
    QStringList TypeModes;
    QStringList LobTypes;

    virtual void BeforeExecute() {}
    virtual void AfterExecute() {}
    virtual QString GetQuotedTableName() const;
    virtual QString GetColumnType(const QString& Type) const { return Type; }
    virtual QString GetDefaultClause() const = 0;
    virtual QString GetAutoIncrementClause() const = 0;
    virtual QString AddAutoIncrement(const QString& Definition) const { return Definition + GetAutoIncrementClause(); }
    virtual QString GetCreateTableSuffix() const { return QString(); }
    virtual bool IndexNameScopedToTable() const { return true; }
    virtual void SetSqlExecutor(TSqlExecutor* Executor) { SqlExecutor = Executor; }
    virtual int MaxTableNameLength() const { return 255; }
    // Also the limit of index names and of the primary-key constraint name.
    virtual int MaxFieldNameLength() const { return 255; }
    virtual QString AdjustNameCase(const QString& Name) const { return Name; }
    virtual bool SupportsAutoIncrement() const { return false; }
    virtual bool SupportsDefaultValue() const { return true; }
    virtual bool SupportsNotNull() const { return true; }
    virtual bool SupportsIndexes() const { return true; }

    // The description the next BuildScript scripts (not owned).
    void SetTableInfo(TTableInfo* Info) { TableInfo = Info; }
    // Marks not-null columns in the description, then builds the create and index statements.
    // Raises when two columns differ only in letter case.
    void BuildScript();
    QString GetScript() const;
    // BeforeExecute, the script runner, AfterExecute; the runner's exception passes through.
    bool ExecuteSQL(const QString& SQL);

    QString NormalizeTableName(const QString& Name) const;
    QString NormalizeFieldName(const QString& Name) const;
    QString NormalizeDottedName(const QString& Name) const;
    // Empty when acceptable, else the message.
    QString CheckTableName(const QString& Name) const;
    QString CheckFieldName(const QString& Name) const;
    QString CheckIndexName(const QString& Name) const;
    QString FindInvalidChars(const QString& Name) const;

    void MarkNotNullColumns();
    void BuildColumnNames();
    void BuildCreateTableSQL();
    void BuildCreateIndexSQL();
    QString BuildIndexName(const QString& IndexName) const;
    bool IndexUsesPrimaryKey(const QString& Columns) const;
    QString QuoteColumnList(const QString& Columns) const;
    QString GetQuotedFieldName(const QString& Name) const;

    TDBHelper* GetHelper() const { return Helper.get(); }

    // The suffix of a clashing index name: a number from 0 to 99. Tests replace it; nullptr
    // restores the random one.
    using SuffixSource = std::function<int()>;
    static void SetIndexSuffixSource(SuffixSource Source);

protected:
    // The constructor steps of a dialect: call from the subclass's constructor.
    void Initialize();
    virtual std::unique_ptr<TDBHelper> CreateDBHelper() const = 0;
    virtual void FillFieldTypes() = 0;
    virtual void FillLobTypes() = 0;

    TTableInfo* TableInfo = nullptr;
    std::unique_ptr<TFieldInfo> FieldInfo;
    TSqlExecutor* SqlExecutor = nullptr;
    std::unique_ptr<TDBHelper> Helper;

private:
    void BuildTypeModeList();
    void LoadDefaultFieldType();
    void LoadFieldInfo(int Index);
    QString CleanName(QString Name, bool Dotted, int MaxLength) const;
    QString CheckName(const QString& Name, const QString& What, int MaxLength) const;
    // The table name as the script uses it in derived names.
    QString NormalizedTableName() const;
};

class TOracleTableCreator : public TTableCreator {
public:
    TOracleTableCreator();

    QString GetDefaultClause() const override;
    QString GetAutoIncrementClause() const override { return QString(); }
    bool IndexNameScopedToTable() const override { return false; }
    int MaxTableNameLength() const override { return 30; }
    int MaxFieldNameLength() const override { return 30; }
    QString AdjustNameCase(const QString& Name) const override;

protected:
    std::unique_ptr<TDBHelper> CreateDBHelper() const override;
    void FillFieldTypes() override;
    void FillLobTypes() override;
};
