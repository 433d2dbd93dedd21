/*
 * Implements the Oracle connection backend on top of a shared OciSession. The constructor reads
 * the Direct and ConnectMode provider options, builds the connect target, logs on and keeps the
 * server version; each prepared statement then shares the session through a shared_ptr. Update and
 * transaction calls keep two flags on the session, inUpdate and inTransaction, and commit or roll
 * back through OCI. Catalog lookups for schemas, tables, views, columns and indexes run fixed
 * dictionary queries through rows, binding the schema as :o and the table as :t. registerBackend
 * makes the class reachable under the provider name.
 */
#include "platform/dac/oci/OciBackend.h"

#include "platform/Text.h"
#include "platform/dac/Backend.h"
#include "platform/dac/Params.h"
#include "platform/dac/oci/OciConnectString.h"
#include "platform/dac/oci/OciLibrary.h"
#include "platform/dac/oci/OciSession.h"
#include "platform/dac/oci/OciStatement.h"

namespace dac::oci {

namespace {

// The value of a provider option "name=value" (names without regard to case); empty when unset.
QString optionValue(const QStringList& options, const QString& name)
{
    for (const QString& option : options) {
        const qsizetype equals = option.indexOf(u'=');
        // equals > 0 skips entries without a name such as "=x". The first matching option wins, so
        // "Direct=1" placed before "direct=0" gives "1".
        if (equals > 0 && option.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return option.mid(equals + 1).trimmed();
    }
    return {};
}

// The owner a dictionary query looks at: the schema given, or the current one when it is empty.
const char* const kOwner = "nvl(:o, sys_context('USERENV', 'CURRENT_SCHEMA'))";

class OciConnection : public ConnectionBackend {
public:
    explicit OciConnection(const ConnectionSettings& settings)
    {
        // Both options are parsed before any session is created, so a malformed server text or an
        // unknown mode throws DatabaseError before anything is allocated. An unset Direct reads as
        // false.
        const bool direct = StrToBoolDef(optionValue(settings.options, QStringLiteral("Direct")), false);
        const QString target = connectStringFor(settings.server, direct);
        const ub4 mode = sessionModeFor(optionValue(settings.options, QStringLiteral("ConnectMode")));
        session_ = std::make_shared<OciSession>(clientLibrary());
        // If logon throws, the constructor fails and the only reference to the session is dropped.
        // OciSession's destructor then ends whatever part of the logon succeeded and frees the
        // handles.
        session_->logon(target, settings.userName, settings.password, mode);
        version_ = session_->serverVersion();
    }

    // Only ends the session. The handles stay until the last holder of session_ lets go, and an
    // OciLob still holding it then raises "Not connected".
    ~OciConnection() override { session_->logoff(); }

    QString serverVersion() const override { return version_; }

    std::unique_ptr<StatementBackend> prepare(const ParsedSql& sql) override
    {
        return std::make_unique<OciStatement>(session_, sql, true);
    }

    void beginUpdate() override { session_->inUpdate = true; }

    // Inside an explicit transaction a posted change stays uncommitted with the rest of it, and
    // undoing it undoes the whole transaction (which then has ended).
    void commitUpdate() override
    {
        session_->inUpdate = false;
        if (!session_->inTransaction)
            commit();
    }

    void rollbackUpdate() override
    {
        session_->inUpdate = false;
        rollback();
    }

    void beginTransaction() override { session_->inTransaction = true; }
    void commitTransaction() override { commit(); }
    void rollbackTransaction() override { rollback(); }
    bool inTransaction() const override { return session_->inTransaction; }

    QStringList schemas() override
    {
        return firstColumn(rows(QStringLiteral("select username from all_users order by username"), {}));
    }

    QString currentSchema() override
    {
        const QList<QList<Value>> result =
            rows(QStringLiteral("select sys_context('USERENV', 'CURRENT_SCHEMA') from dual"), {});
        // An empty result gives an empty string; otherwise the value is the single column of the
        // first row.
        return result.isEmpty() ? QString() : result.first().first().toText(ftString);
    }

    QStringList objectNames(const QString& schema, MetaData::ObjectKind kind) override
    {
        const QString sql = kind == MetaData::ObjectKind::Table
            ? QStringLiteral("select table_name from all_tables where owner = %1 order by table_name")
            : QStringLiteral("select view_name from all_views where owner = %1 order by view_name");
        // Only kOwner is pasted into the text, while the schema itself is bound as :o, so a schema
        // name never becomes part of the SQL.
        return firstColumn(rows(sql.arg(QLatin1String(kOwner)), { { QStringLiteral("o"), schema } }));
    }

    QList<TableColumn> columns(const QString& schema, const QString& table) override
    {
        const QString sql = QStringLiteral(
            "select column_name, data_type, data_length, char_length, char_used, data_precision, "
            "data_scale, nullable, data_default from all_tab_columns "
            "where owner = %1 and table_name = :t order by column_id")
                                .arg(QLatin1String(kOwner));
        QList<TableColumn> result;
        for (const QList<Value>& row : rows(sql, { { QStringLiteral("o"), schema }, { QStringLiteral("t"), table } })) {
            TableColumn column;
            column.name = row[0].toText(ftString);
            column.dataType = row[1].toText(ftString);
            // Character types say whether their length counts bytes or characters (CHAR_USED).
            if (!row[4].isNull())
                column.length = int(row[3].toInteger());
            else if (column.dataType == QLatin1String("RAW"))
                column.length = int(row[2].toInteger());
            // -1 marks a null dictionary value for precision or scale.
            column.precision = row[5].isNull() ? -1 : int(row[5].toInteger());
            column.scale = row[6].isNull() ? -1 : int(row[6].toInteger());
            // Only "N" makes the column not nullable; any other value counts as nullable.
            column.nullable = row[7].toText(ftString) != QLatin1String("N");
            column.defaultValue = row[8].toText(ftMemo);
            result << column;
        }
        return result;
    }

    QList<TableIndex> indexes(const QString& schema, const QString& table) override
    {
        const QString sql = QStringLiteral(
            "select index_name, uniqueness from all_indexes "
            "where table_owner = %1 and table_name = :t order by index_name")
                                .arg(QLatin1String(kOwner));
        QList<TableIndex> result;
        for (const QList<Value>& row : rows(sql, { { QStringLiteral("o"), schema }, { QStringLiteral("t"), table } }))
            result << TableIndex{ row[0].toText(ftString), row[1].toText(ftString) == QLatin1String("UNIQUE") };
        return result;
    }

    QList<IndexColumn> indexColumns(const QString& schema, const QString& table) override
    {
        const QString sql = QStringLiteral(
            "select index_name, column_name, column_position from all_ind_columns "
            "where table_owner = %1 and table_name = :t order by index_name, column_position")
                                .arg(QLatin1String(kOwner));
        QList<IndexColumn> result;
        for (const QList<Value>& row : rows(sql, { { QStringLiteral("o"), schema }, { QStringLiteral("t"), table } }))
            result << IndexColumn{ row[0].toText(ftString), row[1].toText(ftString), int(row[2].toInteger()) };
        return result;
    }

private:
    // Both end the transaction, whether or not the server accepts the call.
    void commit()
    {
        session_->inTransaction = false;
        session_->check(session_->api.OCITransCommit(session_->service, session_->error, OCI_DEFAULT));
    }

    void rollback()
    {
        session_->inTransaction = false;
        session_->check(session_->api.OCITransRollback(session_->service, session_->error, OCI_DEFAULT));
    }

    // Runs one of the backend's own queries with text parameters and returns all its rows.
    QList<QList<Value>> rows(const QString& sql, const QList<QPair<QString, QString>>& values)
    {
        // The query is parsed with the Oracle dialect, so :o and :t become named parameters. Each
        // value is bound as a string under its name.
        const ParsedSql parsed = parseSql(sql, SqlDialect::Oracle);
        Params params;
        for (const auto& [name, value] : values)
            params.add(name).setString(value);
        OciStatement statement(session_, parsed, false);
        statement.execute(params);
        // Every column of every fetched row is copied, so the result no longer depends on the
        // statement, which goes out of scope when this returns.
        const qsizetype columnCount = statement.columns().size();
        QList<QList<Value>> result;
        while (statement.fetch()) {
            QList<Value> row;
            for (qsizetype i = 0; i < columnCount; ++i)
                row << statement.value(int(i));
            result << row;
        }
        return result;
    }

    static QStringList firstColumn(const QList<QList<Value>>& rows)
    {
        QStringList result;
        // Takes the first value of each row; every caller's query selects one column.
        for (const QList<Value>& row : rows)
            result << row.first().toText(ftString);
        return result;
    }

    // Shared with each OciStatement made here, so the OCI handles live as long as any of them
    // does.
    std::shared_ptr<OciSession> session_;
    QString version_;
};

} // namespace

void registerBackend()
{
    // Each call of the factory builds a new OciConnection with its own session. Errors from the
    // constructor reach whoever calls the factory.
    dac::registerBackend(QString::fromLatin1(kProviderName), [](const ConnectionSettings& settings) {
        return std::unique_ptr<ConnectionBackend>(std::make_unique<OciConnection>(settings));
    });
}

} // namespace dac::oci
