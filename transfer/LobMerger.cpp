// Appends the LOB values of one column, row after row, to one output file.
#include "transfer/LobMerger.h"

#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Field.h"
#include "platform/os/PathRules.h"

#include <QDir>

TLobMerger::TLobMerger(TDBObjectFactory& Factory) : TLobConverter(Factory) {}

void TLobMerger::Prepare()
{
    // Index, the query and the output file are all set up here, and the first row is written here
    // as well.
    OpenMergeQuery();
}

void TLobMerger::OpenMergeQuery()
{
    Index = 0;
    const TDBDictionary& dictionary = *DBFactory.GetDictionary();
    QString statement = QStringLiteral("select ") + dictionary.QuoteName(LobColumn) + QStringLiteral(" from ") +
                        dictionary.QuoteTableName(Schema, Table);
    // Where is tested after trimming but appended as given: "id > 5" gives " where id > 5", and
    // "WHERE id > 5" is added with only a space before it.
    const QString where = Trim(Where);
    if (!where.isEmpty()) {
        if (where.toLower().startsWith(QLatin1String("where")))
            statement += QLatin1Char(' ') + Where;
        else
            statement += QStringLiteral(" where ") + Where;
    }
    Query->close();
    Query->setForwardOnly(true);
    // Rows are fetched 1000 at a time, while each value is still streamed to the file.
    Query->setFetchRows(1000);
    Query->setSql(statement);
    Query->open();
    if (!Query->fieldByName(LobColumn).isBlob())
        throw Exception(QStringLiteral("Field '%1' is not a LOB field").arg(LobColumn));

    Output = std::make_unique<QFile>(os::userFilePath(FileName));
    // An existing file is truncated, so each merge starts the file anew.
    if (!Output->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Cannot create file \"%1\": %2").arg(QDir::toNativeSeparators(FileName), Output->errorString()));
    // Next moves before ConvertOneRecord appends, so the first row must be written here; a failure
    // here is not counted per row.
    AppendCurrentLob();
}

void TLobMerger::CountTotal()
{
    try {
        Status.Total = int(Query->recordCount());
    } catch (const std::exception&) {
        Status.Total = -1;
    }
}

bool TLobMerger::HasNext()
{
    return !Query->eof();
}

void TLobMerger::Next()
{
    Query->next();
    ++Index;
}

void TLobMerger::ConvertOneRecord()
{
    // After Next moves past the last row there is nothing left to append.
    if (Query->eof())
        return;
    try {
        AppendCurrentLob();
    } catch (const std::exception& e) {
        ++Status.Errors;
        // The first row was written when the file was opened, so the row after the k-th Next is
        // row k+1.
        HandleRecordError(QStringLiteral("Serial: %1").arg(Index + 1), e);
    }
}

void TLobMerger::AppendCurrentLob()
{
    const dac::Field& field = Query->fieldByName(LobColumn);
    // A null value adds no CR LF either.
    if (field.isNull())
        return;
    field.saveToStream(*Output);
    if (Output->write("\r\n", 2) != 2)
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(FileName), Output->errorString()));
}

void TLobMerger::Cleanup()
{
    // The file is closed before the query.
    Output.reset();
    Query->close();
}
