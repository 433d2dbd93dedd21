// Batch files that run a task unattended, and the checks of their settings.
#include "transfer/BatchFile.h"

#include "db/LogonOption.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/os/ConsoleText.h"
#include "platform/os/Folders.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString windowsPath(QString Path)
{
    // Turns every "/" into "\", so "C:/Tools/run.exe" becomes "C:\Tools\run.exe".
    return Path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString windowsValue(const QString& Value)
{
    // cmd.exe has no way to escape a double quote or a line break inside a quoted value, so such
    // values are refused rather than written.
    if (Value.contains(QLatin1Char('"')) || Value.contains(QLatin1Char('\r')) || Value.contains(QLatin1Char('\n')))
        throw Exception(QStringLiteral("A batch file cannot hold \"%1\": it contains a double quote or a line break.").arg(Value));
    // Doubling "%" keeps cmd.exe from reading it as a variable: 50% becomes "50%%" inside the
    // quotes.
    return QLatin1Char('"') + QString(Value).replace(QLatin1Char('%'), QLatin1String("%%")) + QLatin1Char('"');
}

QByteArray windowsText(const BatchCommand& Command, const BatchEncoder& Encoder)
{
    const QString program = windowsPath(Command.Program);
    // The batch file switches to the program's drive and folder, which a relative path or a path
    // starting with two backslashes cannot give, so only paths such as "C:\..." pass.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    if (!drive.match(program).hasMatch())
        throw Exception(QStringLiteral("The program path \"%1\" has no drive letter: a batch file cannot change to its folder.")
                            .arg(program));
    const qsizetype slash = program.lastIndexOf(QLatin1Char('\\'));
    // For "C:\Tools\run.exe" slash is 8, folder is "C:\Tools\" and name is "run.exe"; chopping the
    // extension ".exe" leaves the bare command "run".
    const QString folder = program.left(slash + 1);
    QString name = program.mid(slash + 1);
    const QString extension = os::fileExtension(name);
    name.chop(extension.size());
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // A bare name of letters, digits, "_", "." and "-" is written as is; any other, such as "my
    // tool", is quoted.
    const QString command = plainName.match(name).hasMatch() ? name : windowsValue(name);
    // For that example with ParamName "session", this gives the lines C:, cd "C:\Tools\" and run
    // session="..." logfile="...", each ending in CR LF.
    const QString text = program.left(2) + QStringLiteral("\r\n") + QStringLiteral("cd ") + windowsValue(folder)
                       + QStringLiteral("\r\n") + command + QLatin1Char(' ') + Command.ParamName + QLatin1Char('=')
                       + windowsValue(windowsPath(Command.TaskFile)) + QStringLiteral(" logfile=")
                       + windowsValue(windowsPath(Command.LogFile)) + QStringLiteral("\r\n");
    // An empty Encoder means the console's own code page; Validate uses that path too, so a name
    // the code page cannot hold is refused before anything is written.
    const std::optional<QByteArray> bytes = Encoder ? Encoder(text) : os::encodeForConsole(text);
    if (!bytes)
        throw Exception(QStringLiteral("The console's code page cannot hold every character of these paths; "
                                       "choose files whose names it can hold."));
    return *bytes;
}

QString shellValue(const QString& Value)
{
    // Inside single quotes the shell treats everything literally, so a quote is closed, escaped
    // and reopened: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + QString(Value).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

QByteArray posixText(const BatchCommand& Command)
{
    QString named = Command.TaskFile;
    // Control characters become "?" only in the comment line, where a line break in the task name
    // would end the comment and start a command; the quoted values keep the real name.
    for (QChar& c : named) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    }
    const QString text = QStringLiteral("#!/bin/sh\n# Runs the Vantrel task ") + named + QStringLiteral("\nexec ")
                       + shellValue(Command.Program) + QLatin1Char(' ') + Command.ParamName + QLatin1Char('=')
                       + shellValue(Command.TaskFile) + QStringLiteral(" logfile=") + shellValue(Command.LogFile)
                       + QLatin1Char('\n');
    return text.toUtf8();
}

// The file's path with every link and "." or ".." resolved as far as the file or its folder
// exists, so that two names of one file compare equal.
QString canonicalPath(const QString& Path)
{
    const QFileInfo file(Path);
    if (file.exists())
        return file.canonicalFilePath();
    // When the file is missing its folder may still exist and be resolved; when the folder is
    // missing too, only "." and ".." are removed from the absolute path.
    const QString folder = file.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : folder + QLatin1Char('/') + file.fileName();
}

bool sameFile(const QString& A, const QString& B)
{
    // Compares with the platform's case rule from os::pathCase(), so on a case-insensitive system
    // "Run.log" and "run.log" are one file.
    return canonicalPath(A).compare(canonicalPath(B), os::pathCase()) == 0;
}

} // namespace

BatchPlatform currentBatchPlatform()
{
#ifdef Q_OS_WIN
    // Chosen at compile time: a build always writes batch files for the system it was built for,
    // unless Platform is set otherwise.
    return BatchPlatform::Windows;
#else
    return BatchPlatform::Posix;
#endif
}

QString batchFileExtension(BatchPlatform Platform)
{
    return Platform == BatchPlatform::Windows ? QStringLiteral(".bat") : QStringLiteral(".sh");
}

QByteArray batchFileText(BatchPlatform Platform, const BatchCommand& Command, const BatchEncoder& Encoder)
{
    return Platform == BatchPlatform::Windows ? windowsText(Command, Encoder) : posixText(Command);
}

bool TBatchOptions::Validate()
{
    // Stores the message and returns false, so each check below ends Validate with its own text.
    const auto fail = [this](const QString& text) {
        ErrorText = text;
        return false;
    };
    if (TaskFile.isEmpty())
        return fail(QStringLiteral("Please enter sessoin file name."));
    if (LogFile.isEmpty())
        return fail(QStringLiteral("Please enter log file name."));
    if (BatchFile.isEmpty())
        return fail(QStringLiteral("Please enter ") + QStringLiteral("batch") + QStringLiteral(" file name."));
    if (!QFileInfo(TaskFile).isFile())
        return fail(QStringLiteral("The task file \"%1\" does not exist.").arg(TaskFile));
    const QString extension = os::fileExtension(TaskFile).toLower();
    // The extension picks the section the file must hold: ".elt" needs [Export], ".ilt" needs
    // [Import], compared in lower case so ".ELT" passes too.
    const QString section = extension == u".elt" ? QStringLiteral("Export")
                          : extension == u".ilt" ? QStringLiteral("Import")
                                                 : QString();
    if (section.isEmpty())
        return fail(QStringLiteral("\"%1\" is not a task file: its name must end in .elt or .ilt.").arg(TaskFile));
    try {
        // Reading the INI file may throw; its message becomes the error text instead of leaving
        // Validate.
        if (!IniFile(TaskFile).sectionExists(section))
            return fail(QStringLiteral("The task file \"%1\" holds no [%2] section.").arg(TaskFile, section));
    } catch (const Exception& e) {
        return fail(e.message());
    }
    // These checks run only after the task file is known to exist, since writing the log or batch
    // file over it would destroy the task.
    if (sameFile(LogFile, TaskFile))
        return fail(QStringLiteral("The log file must not be the task file."));
    if (sameFile(BatchFile, TaskFile))
        return fail(QStringLiteral("The batch file must not be the task file."));
    if (sameFile(BatchFile, LogFile))
        return fail(QStringLiteral("The batch file must not be the log file."));
    try {
        // A dry run of the text: a missing drive letter, a double quote or a character the code
        // page cannot hold shows up here as ErrorText, before SaveBatchFile would throw.
        batchFileText(Platform, {GetExeName(), ParamName, TaskFile, LogFile});
    } catch (const Exception& e) {
        return fail(e.message());
    }
    return true;
}

void TBatchOptions::SaveBatchFile()
{
    const QByteArray text = batchFileText(Platform, {GetExeName(), ParamName, TaskFile, LogFile});
    QFile file(BatchFile);
    // A short write or a failed flush counts as failure as well, so a full disk is reported
    // instead of leaving a cut-off batch file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(BatchFile), file.errorString()));
    file.close();
    // Mode 0700: the owner may read, write and run the script, and nobody else has any access;
    // Windows files keep their permissions.
    if (Platform == BatchPlatform::Posix
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw FileError(QStringLiteral("Cannot make \"%1\" executable: %2").arg(BatchFile, file.errorString()));
}

QString TBatchOptions::GetExeName() const
{
    return os::programFile();
}

bool TLogonBatchOptions::Validate()
{
    // Missing logons are skipped; the first logon that fails gives its message, and the file
    // checks run only after both logons pass.
    for (TLogonOption* logon : {SourceLogon, TargetLogon}) {
        if (logon && !logon->Validate()) {
            ErrorText = logon->ErrorMessage;
            return false;
        }
    }
    return TBatchOptions::Validate();
}

void TLogonBatchOptions::SaveBatchFile()
{
    // The task file is changed first, so a FileError from the batch file leaves the new logon
    // sections already written.
    WriteLogonSections();
    TBatchOptions::SaveBatchFile();
}

void TLogonBatchOptions::WriteLogonSections()
{
    if (SourceLogon)
        SourceLogon->SaveToIni(TaskFile, QStringLiteral("SourceDB"));
    if (TargetLogon)
        TargetLogon->SaveToIni(TaskFile, QStringLiteral("TargetDB"));
}

QString TLogonBatchOptions::PasswordWarning() const
{
    // Returns at the first logon without a saved password; either logon alone is enough for the
    // warning.
    for (const TLogonOption* logon : {SourceLogon, TargetLogon}) {
        if (logon && !logon->SavePassword)
            return QStringLiteral("The logon does not save its password, so every unattended run of this task will "
                                  "fail to log on. To run it unattended, log on with \"Save Password\" ticked and "
                                  "make the batch file again.");
    }
    return QString();
}
