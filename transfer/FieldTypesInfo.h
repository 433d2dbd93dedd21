// The column lists of a table or a query that the task windows offer.
#pragma once

#include <QStringList>
#include <memory>

class TDBObjectFactory;

namespace dac {
class Connection;
class DataSet;
} // namespace dac

// The column lists of a table or a query that the task windows offer: all columns, the LOB
// columns, and the plain columns that can give a name (character LOBs count as both).
class TFieldTypesInfo {
public:
    virtual ~TFieldTypesInfo() = default;

    QStringList AllFields;
    QStringList LobFields;
    QStringList PlainFields;

protected:
    void ClearLists();
};

// The lists of any SELECT statement, read from its open result (only the first row is fetched).
class TQueryFieldTypesInfo : public TFieldTypesInfo {
public:
    TQueryFieldTypesInfo();
    ~TQueryFieldTypesInfo() override;
    void SetConnection(dac::Connection* Connection);
    // Raises the database error of a statement that cannot be opened; the lists stay empty.
    void Load(const QString& Sql);

    std::unique_ptr<dac::DataSet> Query;
};

// The lists of a table, from a statement that returns no rows.
class TTableFieldTypesInfo : public TFieldTypesInfo {
public:
    void SetDBFactory(TDBObjectFactory* Factory) { DBFactory = Factory; }
    virtual void Load(const QString& Schema, const QString& Table);

    TDBObjectFactory* DBFactory = nullptr;
};
