#pragma once

#include "platform/dac/DatabaseError.h"
#include "platform/dac/SqlLexer.h"

#include <QList>
#include <QString>
#include <functional>

namespace dac {

class Connection;
class DataSet;

// One statement of a script.
struct ScriptStatement {
    QString sql;  // the statement's text, trimmed; without the final ";" of plain SQL
    int line = 0;   // 1-based line of its first character in the script
    int number = 0; // 1-based place among the script's statements
};

// Splits a script into statements.
//
// Oracle text: ";" ends a statement; a line holding only "/" (blanks around it allowed) ends
// the statement before it. A PL/SQL block (starting with DECLARE or BEGIN, or CREATE [OR
// REPLACE] [EDITIONABLE|NONEDITIONABLE] FUNCTION, PROCEDURE, PACKAGE, TRIGGER, TYPE, LIBRARY or
// JAVA) runs up to its "/" line or the end of the text, its ";" kept ("END;"). The final ";" of
// plain SQL is removed.
// SQLite text: ";" ends a statement, except inside CREATE TRIGGER ... BEGIN ... END; "/" lines
// mean nothing.
// In both, ";" and "/" inside literals, quoted names and comments count for nothing. Empty
// statements (only blanks, comments and ";") are left out. Comments before a statement stay
// with it.
QList<ScriptStatement> splitScript(const QString& text, SqlDialect dialect);

// Runs a script statement by statement, in order, on a connection (the dialect of the
// connection splits it). Parameter markers are not looked for (":new" in a trigger stays).
class Script {
public:
    enum class ErrorAction {
        Fail,     // stop and raise the statement's error (the default without a handler)
        Abort,    // stop without raising
        Continue, // go on with the next statement
    };
    using ErrorHandler = std::function<ErrorAction(const DatabaseError& error, const ScriptStatement& statement)>;

    explicit Script(Connection* connection = nullptr) : connection_(connection) {}

    void setConnection(Connection* connection) { connection_ = connection; }
    Connection* connection() const { return connection_; }
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }

    // When set, statements that return rows run in this data set (on the script's connection),
    // which then stays open with the rows of the last such statement. Without it a
    // row-returning statement runs and its rows are dropped.
    void setDataSet(DataSet* dataSet) { dataSet_ = dataSet; }
    DataSet* dataSet() const { return dataSet_; }

    void setOnError(ErrorHandler handler) { onError_ = std::move(handler); }

    // Runs every statement. Statements before a failing one stay done (each commits by
    // itself); what follows depends on the error handler. Raises the failing statement's
    // DatabaseError (message of the engine) for ErrorAction::Fail, and DatabaseError "Not
    // connected" without an open connection.
    void execute();

private:
    void runInDataSet(const QString& sql);

    Connection* connection_ = nullptr;
    QString sql_;
    DataSet* dataSet_ = nullptr;
    ErrorHandler onError_;
};

} // namespace dac
