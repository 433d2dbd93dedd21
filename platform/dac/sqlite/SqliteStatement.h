#pragma once

#include "platform/dac/Backend.h"
#include "platform/dac/sqlite/SqliteDatabase.h"
#include "platform/dac/sqlite/SqliteStatementText.h"

#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace dac::sqlite {

// One prepared statement of the sqlite backend (see SqliteBackend.h for how large objects
// and row identities are handled).
class Statement : public StatementBackend {
public:
    Statement(std::shared_ptr<Database> database, const ParsedSql& sql);
    ~Statement() override;

    bool returnsRows() const override { return returnsRows_; }
    void execute(const Params& params) override;
    QList<ResultColumn> columns() const override { return columns_; }
    RowIdentity identity() const override { return identity_; }
    bool fetch() override;
    Value value(int column) const override;
    QString text(int column, FieldType type) const override;
    qint64 rowsAffected() const override { return changes_; }
    Value insertedRowId() const override { return Value::fromInteger(insertedRowId_); }
    void reset() override;

private:
    struct ColumnSource {
        QString database;
        QString table;
        QString origin;
    };
    // A large-object column read through its row address.
    struct BlobColumn {
        BlobAddress address; // without the row
        bool characters = false;
    };
    struct PendingWrite {
        int parameter = 0; // 1-based
        std::shared_ptr<const Lob> lob;
    };

    sqlite3_stmt* prepareOne(const QString& sql) const;
    void describe();
    void identifyByRowAddress(const QString& database, const QString& table, const std::vector<ColumnSource>& sources);
    void identifyByKey(const std::vector<ColumnSource>& sources);
    void typeByFirstRow();
    bool streams(const Params& params);
    void bindAll(sqlite3_stmt* statement, const Params& params, bool streaming, std::vector<PendingWrite>* writes);
    void runWithLobWrites(const std::vector<PendingWrite>& writes);
    // DatabaseError naming the engine's size limit for the value of a parameter (0-based).
    [[noreturn]] void raiseTooBig(qsizetype parameter, qint64 size) const;
    Value blobValue(int column) const;
    Value readColumn(sqlite3_stmt* statement, int column) const;

    std::shared_ptr<Database> database_;
    QString sql_; // with ?N markers
    QStringList parameterNames_;
    sqlite3_stmt* statement_ = nullptr;
    bool returnsRows_ = false;
    QList<ResultColumn> columns_;
    std::vector<bool> typedByValue_;
    RowIdentity identity_;
    std::vector<std::optional<BlobColumn>> blobColumns_;
    int rowAddressColumn_ = -1;

    bool firstRowPending_ = false;
    bool hasRow_ = false;
    bool done_ = true;
    std::vector<QByteArray> bound_;
    qint64 changes_ = 0;
    qint64 insertedRowId_ = 0;

    // Large parameter values written in chunks after the statement.
    bool writeTargetRead_ = false;
    std::optional<WriteTarget> writeTarget_;
    QString writeSchema_;
    sqlite3_stmt* returningStatement_ = nullptr;
};

} // namespace dac::sqlite
