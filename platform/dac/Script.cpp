#include "platform/dac/Script.h"

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"

namespace dac {

void Script::execute()
{
    if (!connection_ || !connection_->isConnected())
        throw DatabaseError(QStringLiteral("Not connected"));
    DataSet own(connection_);
    DataSet& runner = dataSet_ ? *dataSet_ : own;
    runner.setConnection(connection_);
    const bool paramCheck = runner.paramCheck();
    runner.setParamCheck(false);
    struct Restore {
        DataSet& dataSet;
        bool paramCheck;
        ~Restore() { dataSet.setParamCheck(paramCheck); }
    } restore{runner, paramCheck};
    for (const ScriptStatement& statement : splitScript(sql_, connection_->sqlDialect())) {
        try {
            runner.close();
            runner.setSql(statement.sql);
            runner.execute();
            if (&runner == &own)
                runner.close();
        } catch (const DatabaseError& error) {
            const ErrorAction action = onError_ ? onError_(error, statement) : ErrorAction::Fail;
            if (action == ErrorAction::Fail)
                throw;
            if (action == ErrorAction::Abort)
                return;
        }
    }
}

} // namespace dac
