// Runs a script statement by statement, with a handler for failing statements.
#include "platform/dac/Script.h"

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"

namespace dac {

void Script::runInDataSet(const QString& sql)
{
    // The caller calls this only when dataSet_ is non-null.
    DataSet& target = *dataSet_;
    target.setConnection(connection_);
    const bool paramCheck = target.paramCheck();
    target.setParamCheck(false);
    // The guard puts back the caller's paramCheck when setSql or execute throws as well as on
    // return.
    struct Restore {
        DataSet& dataSet;
        bool paramCheck;
        ~Restore() { dataSet.setParamCheck(paramCheck); }
    } restore{target, paramCheck};
    target.setSql(sql);
    target.execute();
}

void Script::execute()
{
    if (!connection_ || !connection_->isConnected())
        throw DatabaseError(QStringLiteral("Not connected"));
    // Non-row statements run in this local data set, with parameter checking off, so ":new" is no
    // marker.
    DataSet own(connection_);
    own.setParamCheck(false);
    for (const ScriptStatement& statement : splitScript(sql_, connection_->sqlDialect())) {
        try {
            own.setSql(statement.sql);
            if (dataSet_ && own.returnsRows()) {
                // The rows stay in the bound data set until a later statement returns rows.
                own.unprepare();
                runInDataSet(statement.sql);
            } else {
                own.execute();
                own.close();
            }
        } catch (const DatabaseError& error) {
            // With no handler every DatabaseError is Fail. Continue falls through to the next
            // statement, and errors of other types are not caught.
            const ErrorAction action = onError_ ? onError_(error, statement) : ErrorAction::Fail;
            if (action == ErrorAction::Fail)
                throw;
            if (action == ErrorAction::Abort)
                return;
        }
    }
}

} // namespace dac
