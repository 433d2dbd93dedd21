// The unattended run: reads the name=value arguments, logs on and runs a task or an SQL script.
#include "transfer/CmdLineProcessor.h"

#include "app/StandardError.h"
#include "db/DBLogon.h"
#include "db/DBObjectFactory.h"
#include "db/SqlExecutor.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/os/PathRules.h"
#include "transfer/Outputers.h"
#include "transfer/SessionExecutors.h"
#include "transfer/TaskSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList KnownCommandLineNames()
{
    // Names in lower case; CheckArguments turns away any argument whose name is not one of these
    // thirteen.
    return {QStringLiteral("task"),           QStringLiteral("sql"),           QStringLiteral("logfile"),
            QStringLiteral("oracle_username"), QStringLiteral("username"),     QStringLiteral("oracle_password"),
            QStringLiteral("password"),        QStringLiteral("oracle_database"), QStringLiteral("database"),
            QStringLiteral("oracle_mode"),     QStringLiteral("mode"),         QStringLiteral("oracle_unicode"),
            QStringLiteral("unicode")};
}

TCmdLineProcessor::~TCmdLineProcessor() = default;

TExitCode TCmdLineProcessor::Execute(const QStringList& Arguments)
{
    // No arguments at all fail before any log is opened.
    if (Arguments.isEmpty())
        return ecFailed;
    Params = Arguments;
    if (!Init())
        return ecFailed;
    return Process();
}

bool TCmdLineProcessor::Init()
{
    // Read before the logger is set up, since the log file decides where every later message goes.
    LogFile = os::userFilePath(ParamValue(QStringLiteral("logfile")));
    Logger = TLog::GetLogger(QStringLiteral("cmdline"));
    if (!LogFile.isEmpty()) {
        const QFileInfo info(LogFile);
        // Creates the log's folder, then opens the file for appending as a probe, so an unwritable
        // log is reported on standard error before anything runs and earlier runs' text is kept.
        QDir().mkpath(info.absolutePath());
        QFile probe(LogFile);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            WriteToStandardError(QStringLiteral("Cannot write the log file \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(LogFile), probe.errorString()));
            return false;
        }
    }
    // The appender is added even when logfile is empty, and at info level, so Info and Error
    // messages both reach it.
    auto* appender = new TFileLogAppender(LogFile);
    appender->SetLevelInfo();
    Logger->AddAppender(appender);
    Appender = AttachedAppender(appender, AppenderRemover{Logger});
    return CheckArguments();
}

QString TCmdLineProcessor::ParamValue(const QString& Name) const
{
    // The first argument with the name wins; later arguments with the same name are ignored, and
    // an absent name gives an empty string.
    for (const QString& argument : Params) {
        if (ArgumentName(argument) == Name.toLower())
            return ArgumentValue(argument);
    }
    return {};
}

bool TLobCmdLineProcessor::CheckArguments()
{
    const QStringList known = KnownCommandLineNames();
    for (const QString& argument : Params) {
        const QString name = ArgumentName(argument);
        // One unknown or nameless argument fails the whole run, so a mistyped name such as
        // "pasword" is never silently ignored.
        if (name.isEmpty() || !known.contains(name)) {
            // The value may be a password: only the name is shown.
            const QString shown = name.isEmpty() ? argument.section(QLatin1Char('='), 0, 0) : name;
            const QString message = QStringLiteral("Unknown argument \"%1\"; arguments are name=value pairs of: %2.")
                                        .arg(shown, KnownCommandLineNames().join(QStringLiteral(", ")));
            Logger->Error(message);
            WriteToStandardError(message);
            return false;
        }
    }
    return true;
}

bool TLobCmdLineProcessor::HasLogonParams() const
{
    for (const QString& argument : Params) {
        const QString name = ArgumentName(argument);
        // A substring match: of the known names, "database" and "oracle_database" match here; any
        // of them makes the command line, not the task file, the source of the logon.
        if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server")))
            return true;
    }
    return false;
}

TExitCode TLobCmdLineProcessor::Process()
{
    TaskFile = os::userFilePath(ParamValue(QStringLiteral("task")));
    // Absolute, so that the log and the saved-task list name the file from any folder.
    if (!TaskFile.isEmpty())
        TaskFile = QDir::cleanPath(QFileInfo(TaskFile).absoluteFilePath());
    // A missing task file fails before logging on, so no connection is made for a run that cannot
    // go ahead.
    if (!TaskFile.isEmpty() && !CheckTaskFile())
        return ecFailed;
    if (!Logon())
        return ecFailed;
    // A task wins over an SQL script; with neither, a successful logon alone gives ecSuccess.
    if (!TaskFile.isEmpty())
        return RunTask();
    SqlFile = os::userFilePath(ParamValue(QStringLiteral("sql")));
    if (!SqlFile.isEmpty())
        return RunSqlFile();
    return ecSuccess;
}

bool TLobCmdLineProcessor::CheckTaskFile()
{
    if (!QFileInfo::exists(TaskFile)) {
        Logger->Error(QStringLiteral("task file: ") + TaskFile + QStringLiteral(" not exists."));
        return false;
    }
    // A name that is no task file at all is reported after the logon, by RunTask.
    if (!SessionFactory || !SessionFactory->IsTaskFile(TaskFile))
        return true;
    // A task file that exists but cannot be read as a task fails here, with the reason from a
    // blank session.
    const QString reason = SessionFactory->CreateBlankSession(TaskFile)->UnreadableReason(TaskFile);
    if (reason.isEmpty())
        return true;
    Logger->Error(QStringLiteral("task file: %1 is no readable task: %2.").arg(TaskFile, reason));
    return false;
}

bool TLobCmdLineProcessor::TaskFileHasSection(const QString& Section) const
{
    if (TaskFile.isEmpty() || !QFileInfo(TaskFile).isFile())
        return false;
    return IniFile(TaskFile).sectionExists(Section);
}

bool TLobCmdLineProcessor::Logon()
{
    if (!DBFactory)
        return false;
    try {
        if (HasLogonParams())
            return DBFactory->GetDBLogon()->LogonFromParams(Params);
        if (TaskFileHasSection(QStringLiteral("SourceDB")))
            return DBFactory->GetDBLogon()->LogonFromIni(TaskFile, QStringLiteral("SourceDB"));
        Logger->Error(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
    } catch (const std::exception& e) {
        Logger->Error(QStringLiteral("Exception on logon."));
        Logger->Error(exceptionMessage(e));
    }
    return false;
}

TExitCode TLobCmdLineProcessor::RunTask()
{
    // Checked again because QFileInfo::exists in CheckTaskFile is also true for a folder.
    if (!QFileInfo(TaskFile).isFile()) {
        Logger->Error(QStringLiteral("task file: ") + TaskFile + QStringLiteral(" not exists."));
        return ecFailed;
    }
    Logger->Info(TaskFile);
    if (!SessionFactory || !SessionFactory->IsTaskFile(TaskFile)) {
        Logger->Error(QStringLiteral("invalid task file."));
        return ecFailed;
    }
    try {
        std::unique_ptr<TTaskSession> session = SessionFactory->CreateSession(TaskFile);
        std::unique_ptr<TOutputer> outputer = SessionFactory->CreateOutputer(TaskFile, LogFile);
        // Declared after session and outputer, so the executor is destroyed first and the raw
        // pointers it is given stay valid for its whole life.
        std::unique_ptr<TSessionExecutor> executor = SessionFactory->CreateExecutor(TaskFile);
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        if (!executor->Execute())
            return ecFailed;
        // A run that finishes but had failed records gives ecRecordErrors, so a caller can tell
        // partial success from complete failure.
        return executor->RecordErrors() > 0 ? ecRecordErrors : ecSuccess;
    } catch (const std::exception& e) {
        Logger->Error(QStringLiteral("Exception on Execute Task."));
        Logger->Error(exceptionMessage(e));
    }
    return ecFailed;
}

TExitCode TLobCmdLineProcessor::RunSqlFile()
{
    Logger->Info(QStringLiteral("start execute sql."));
    TExitCode result = ecSuccess;
    try {
        TUniSqlExecutor runner;
        // DBFactory is set here, because Process reaches this only after Logon has returned true,
        // and Logon returns false without a factory.
        runner.SetConnection(DBFactory->GetConnection());
        QFile file(SqlFile);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(SqlFile), file.errorString()));
        // The script is read as UTF-8 and logged only after MaskPasswords has run on it.
        const QString script = QString::fromUtf8(file.readAll());
        Logger->Info(TUniSqlExecutor::MaskPasswords(script));
        runner.Execute(script);
    } catch (const std::exception& e) {
        Logger->Error(QStringLiteral("Exception on execute sql: ") + exceptionMessage(e));
        result = ecFailed;
    }
    // Logged on failure as well, so every run leaves both a start and an end line around any
    // error.
    Logger->Info(QStringLiteral("end execute sql."));
    return result;
}
