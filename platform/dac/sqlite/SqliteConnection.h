/*
 * Declares the SQLite connection backend: one Database handle shared with everything it prepares,
 * plus the Oracle compatibility flag. Transactions, update savepoints and metadata queries all go
 * through that handle.
 */
#pragma once

#include "platform/dac/Backend.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <memory>

namespace dac::sqlite {

// An open SQLite database as a backend connection.
class SqliteConnection : public ConnectionBackend {
public:
    explicit SqliteConnection(const ConnectionSettings& settings);

    QString serverVersion() const override;
    std::unique_ptr<StatementBackend> prepare(const ParsedSql& sql) override;
    void beginUpdate() override;
    void commitUpdate() override;
    void rollbackUpdate() override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override;

    QStringList schemas() override;
    QString currentSchema() override;
    QStringList objectNames(const QString& schema, MetaData::ObjectKind kind) override;
    QList<TableColumn> columns(const QString& schema, const QString& table) override;
    QList<TableIndex> indexes(const QString& schema, const QString& table) override;
    QList<IndexColumn> indexColumns(const QString& schema, const QString& table) override;

private:
    // Shared ownership lets the large-object readers from makeBlobLob keep the handle open after
    // the connection is gone.
    std::shared_ptr<Database> database_;
    // Set only by the constructor, from the options.
    bool oracleCompatibility_ = false;
};

} // namespace dac::sqlite
