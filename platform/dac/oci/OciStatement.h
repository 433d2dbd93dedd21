// One prepared statement of the oci backend.
#pragma once

#include "platform/dac/Backend.h"
#include "platform/dac/oci/OciStatementText.h"
#include "platform/dac/oci/OciTypes.h"

#include <memory>
#include <vector>

namespace dac::oci {

class OciSession;

// One prepared statement of the oci backend (see OciBackend.h for what it does with values).
class OciStatement : public StatementBackend {
public:
    // identifyRows: look for a single-table query and carry its ROWID (off for the backend's
    // own dictionary queries).
    OciStatement(std::shared_ptr<OciSession> session, const ParsedSql& sql, bool identifyRows);
    ~OciStatement() override;
    OciStatement(const OciStatement&) = delete;
    OciStatement& operator=(const OciStatement&) = delete;

    bool returnsRows() const override { return traits_.returnsRows; }
    void execute(const Params& params) override;
    QList<ResultColumn> columns() const override { return resultColumns_; }
    RowIdentity identity() const override { return identity_; }
    bool fetch() override;
    Value value(int column) const override;
    qint64 rowsAffected() const override { return rowsAffected_; }
    Value insertedRowId() const override { return insertedRowId_; }
    void reset() override;
    void setFetchRows(int rows) override;

private:
    struct Bind;
    struct Column;

    void prepareText(const QString& text);
    void releaseStatement();
    void prepareBinds(const Params& params);
    void writeTemporaryLob(Bind& bind, const Value& value);
    void attachBinds();
    void releaseBinds();
    sword run();
    void describeAndDefine();
    void releaseColumns();
    Value readColumn(Column& column);
    Value readInsertedRowId();

    std::shared_ptr<OciSession> session_;
    QStringList names_;  // parameter names; parameter i is bound as ":b<i+1>"
    QString text_;       // the statement as written, parameters renamed
    SingleTableQuery query_;
    bool usingRowId_ = false;
    bool rowIdConfirmed_ = false;
    OCIStmt* statement_ = nullptr;
    StatementTraits traits_;
    int fetchRows_ = 25;
    std::vector<std::unique_ptr<Bind>> binds_;
    std::vector<std::unique_ptr<Column>> defines_;
    QList<ResultColumn> resultColumns_;
    RowIdentity identity_;
    QList<Value> row_;
    bool active_ = false;
    qint64 rowsAffected_ = 0;
    Value insertedRowId_;
};

} // namespace dac::oci
