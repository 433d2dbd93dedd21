// Reads the column lists of a table or a query.
#include "transfer/FieldTypesInfo.h"

#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"

void TFieldTypesInfo::ClearLists()
{
    // Each Load starts from empty lists, so a statement that fails to open leaves them empty.
    AllFields.clear();
    LobFields.clear();
    PlainFields.clear();
}

TQueryFieldTypesInfo::TQueryFieldTypesInfo() : Query(std::make_unique<dac::DataSet>())
{
    // Only the field descriptions of the result are used, so one forward-only row is enough.
    Query->setForwardOnly(true);
    Query->setFetchRows(1);
}

TQueryFieldTypesInfo::~TQueryFieldTypesInfo() = default;

void TQueryFieldTypesInfo::SetConnection(dac::Connection* Connection)
{
    Query->setConnection(Connection);
}

void TQueryFieldTypesInfo::Load(const QString& Sql)
{
    ClearLists();
    // The same data set is reused for every Load, so it is closed before the new statement is set.
    Query->close();
    Query->setSql(Sql);
    Query->open();
    for (const dac::Field* field : Query->fields()) {
        AllFields << field->name();
        // A character LOB passes both tests below and so lands in LobFields as well as in
        // PlainFields.
        if (field->isBlob())
            LobFields << field->name();
        // Character large objects can also be read as text.
        if (!field->isBlob() || dac::isCharacterLobFieldType(field->dataType()))
            PlainFields << field->name();
    }
}

void TTableFieldTypesInfo::Load(const QString& Schema, const QString& Table)
{
    ClearLists();
    TQueryFieldTypesInfo query;
    dac::Connection* connection = DBFactory->GetConnection();
    query.SetConnection(connection);
    // On SQLite, "*" does not give the rowid, so it is asked for by name. The provider name is
    // compared in lower case.
    const QString columns = connection->providerName().toLower() == QLatin1String("sqlite") ? QStringLiteral("*,rowid")
                                                                                              : QStringLiteral("*");
    query.Load(QStringLiteral("select ") + columns + QStringLiteral(" from ") +
               DBFactory->GetDictionary()->QuoteTableName(Schema, Table) + QStringLiteral(" where 1=0"));
    // The lists are copied out before the local query is destroyed at the end of the method.
    AllFields = query.AllFields;
    LobFields = query.LobFields;
    PlainFields = query.PlainFields;
}
