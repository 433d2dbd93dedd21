// The unattended run: name=value arguments, a log file, a logon, then a task or an SQL script.
#pragma once

#include "app/App.h"
#include "app/Log.h"

#include <QString>
#include <QStringList>

class TDBObjectFactory;
class TSessionObjectFactory;

// The unattended run: name=value arguments, a log file, a logon, then a task file or an SQL
// script file. Every message goes to the log file (logger "cmdline"); the result is the exit
// code of the process.
class TCmdLineProcessor {
public:
    virtual ~TCmdLineProcessor();

    void SetSessionFactory(TSessionObjectFactory* Factory) { SessionFactory = Factory; }
    // ecFailed without arguments; otherwise Init, then Process.
    TExitCode Execute(const QStringList& Arguments);

    QStringList Params;
    QString LogFile;
    TSessionObjectFactory* SessionFactory = nullptr;
    TLogger* Logger = nullptr;

protected:
    virtual TExitCode Process() { return ecFailed; }
    // The trimmed value of the argument Name (without case); empty when it is not given.
    QString ParamValue(const QString& Name) const;
    // Reports on standard error and in the log; false when the arguments cannot be used.
    virtual bool CheckArguments() { return true; }

private:
    bool Init();

    AttachedAppender Appender{nullptr, AppenderRemover{nullptr}};
};

// The command-line run of Vantrel: "task" (an ".elt" or ".ilt" file), "sql" (a script file,
// when no task is given), "logfile", and the logon keys.
class TLobCmdLineProcessor : public TCmdLineProcessor {
public:
    void SetDBFactory(TDBObjectFactory* Factory) { DBFactory = Factory; }

    QString TaskFile;
    QString SqlFile;
    TDBObjectFactory* DBFactory = nullptr;

protected:
    TExitCode Process() override;
    bool CheckArguments() override;

private:
    bool Logon();
    // Before the logon: the task file exists and can be read as a task; says why not.
    bool CheckTaskFile();
    TExitCode RunTask();
    TExitCode RunSqlFile();
    bool TaskFileHasSection(const QString& Section) const;
    bool HasLogonParams() const;
};

// The names of the arguments a command-line run understands (lower case).
QStringList KnownCommandLineNames();
