#pragma once

#include <QString>
#include <memory>

namespace dac {
class Connection;
class Script;
}

// Runs a text of one or more SQL statements.
class TSqlExecutor {
public:
    virtual ~TSqlExecutor() = default;
    // Runs the whole text; true when every statement ran. A failing statement raises its
    // DatabaseError (class and code kept) with the database's message followed by
    // " (statement N, line L)": its place in the text and the line where it begins. The
    // statements after it are not run, those before it stay done (nothing is committed or
    // rolled back here).
    virtual bool Execute(const QString& SQL) = 0;
};

// The script runner on the data-access script: the text is split into statements by the
// connection's dialect and run in order. Every run is logged at debug level on "Global"
// before it starts, with the word after IDENTIFIED BY masked. A DBF connection is reopened
// after a successful run.
class TUniSqlExecutor : public TSqlExecutor {
public:
    TUniSqlExecutor();
    ~TUniSqlExecutor() override;

    // The connection of later runs (not owned); it must be open when Execute runs.
    void SetConnection(dac::Connection* Connection);
    dac::Connection* GetConnection() const { return Connection; }

    bool Execute(const QString& SQL) override;

    // The text as the debug log shows it: the password after IDENTIFIED BY (and after REPLACE
    // that follows it, and the literal of IDENTIFIED BY VALUES) replaced by "***".
    static QString MaskPasswords(const QString& SQL);

private:
    std::unique_ptr<dac::Script> Script;
    dac::Connection* Connection = nullptr;
    bool Succeeded = false;
    QString FailedAt; // " (statement N, line L)" of the statement that failed
};
