// Tests of batch files: golden texts for both platforms and the .sh run by /bin/sh.
#include "transfer/BatchFile.h"

#include "db/LogonOption.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/UserFolder.h"
#include "transfer/BatchFileCreator.h"
#include "transfer/ExportSession.h"
#include "transfer/SessionManager.h"
#include "transfer/SessionSaver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns the text "(missing)" when the file cannot be opened, so a check against expected bytes
// fails with a visible marker rather than quietly comparing an empty array.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// ASSERT_TRUE inside a void helper ends only this helper on failure; the calling test goes on, so
// a later check then reports the missing file. Truncate makes the file hold exactly these bytes
// even when it already existed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A Windows code page that holds the first 256 characters only.
std::optional<QByteArray> latin1(const QString& text)
{
    // Any code point above 0xff makes the text unrepresentable and yields nullopt. For example,
    // U+00C4 (0xc4) passes and becomes one byte, while U+0416 in WindowsRefusals does not.
    for (QChar c : text) {
        if (c.unicode() > 0xff)
            return std::nullopt;
    }
    return text.toLatin1();
}

// Gathers characters that are special to one script language or the other: a single quote, $ and
// backticks for /bin/sh, % for cmd, spaces, and a non-ASCII letter that needs the code page or
// UTF-8.
const QString oddName = QStringLiteral("it's $HOME `id` 100% \u00c4rger");

TEST(BatchFileText, WindowsBatchFile)
{
    const BatchCommand command{QStringLiteral("C:/Program Files/Vantrel 5%/vantrel.exe"), QStringLiteral("task"),
                               QStringLiteral("D:/tasks/") + oddName + QStringLiteral(".elt"),
                               QStringLiteral("D:\\logs\\") + oddName + QStringLiteral(".log")};
    // The expected Windows text puts the program's drive on its own line, then a cd to its folder
    // with a trailing backslash. The call itself uses only the base name without .exe. Slashes
    // become backslashes, each % is doubled, lines end in CR LF, and the letter U+00C4 is the
    // single byte 0xc4 from latin1.
    EXPECT_EQ(batchFileText(BatchPlatform::Windows, command, latin1),
              QByteArray("C:\r\n"
                         "cd \"C:\\Program Files\\Vantrel 5%%\\\"\r\n"
                         "vantrel task=\"D:\\tasks\\it's $HOME `id` 100%% \xc4rger.elt\" "
                         "logfile=\"D:\\logs\\it's $HOME `id` 100%% \xc4rger.log\"\r\n"));
}

TEST(BatchFileText, WindowsRefusals)
{
    // Each case copies this valid command and changes one field, so each refusal can only come
    // from that field.
    const BatchCommand plain{QStringLiteral("C:/V/vantrel.exe"), QStringLiteral("task"), QStringLiteral("C:/t.elt"),
                             QStringLiteral("C:/t.log")};
    struct Case {
        BatchCommand command;
        QString message;
    };
    BatchCommand unc = plain;
    unc.Program = QStringLiteral("\\\\server\\share\\vantrel.exe");
    BatchCommand quoted = plain;
    quoted.TaskFile = QStringLiteral("C:/a\"b.elt");
    BatchCommand cyrillic = plain;
    cyrillic.LogFile = QStringLiteral("C:/\u0416.log");
    // The UNC program path has no "X:" drive for the first line, the double quote cannot be quoted
    // inside "...", and U+0416 fails latin1. The code-page message names no path.
    const QList<Case> cases = {
        {unc, QStringLiteral("The program path \"\\\\server\\share\\vantrel.exe\" has no drive letter: a batch file "
                             "cannot change to its folder.")},
        {quoted, QStringLiteral("A batch file cannot hold \"C:\\a\"b.elt\": it contains a double quote or a line break.")},
        {cyrillic, QStringLiteral("The console's code page cannot hold every character of these paths; choose files "
                                  "whose names it can hold.")},
    };
    // The text returned on success is discarded; only the message reported for the call is
    // compared.
    for (const Case& c : cases)
        EXPECT_EQ(messageOf([&] { batchFileText(BatchPlatform::Windows, c.command, latin1); }), c.message);
}

TEST(BatchFileText, ShellScript)
{
    const BatchCommand command{QStringLiteral("/opt/my apps/vantrel"), QStringLiteral("task"),
                               QStringLiteral("/home/u/") + oddName + QStringLiteral(" \"q\".elt"),
                               QStringLiteral("/home/u/") + oddName + QStringLiteral(".log")};
    // No codec is passed here, and the expected text is UTF-8 (0xc3 0x84 for U+00C4). Each
    // argument is single-quoted, and an inner ' becomes '\'' (close, escaped quote, reopen). That
    // keeps $HOME, backticks, % and double quotes literal. exec replaces the shell with the
    // program, and lines end in LF.
    EXPECT_EQ(batchFileText(BatchPlatform::Posix, command),
              QByteArray("#!/bin/sh\n"
                         "# Runs the Vantrel task /home/u/it's $HOME `id` 100% \xc3\x84rger \"q\".elt\n"
                         "exec '/opt/my apps/vantrel' task='/home/u/it'\\''s $HOME `id` 100% \xc3\x84rger \"q\".elt' "
                         "logfile='/home/u/it'\\''s $HOME `id` 100% \xc3\x84rger.log'\n"));
}

// Options whose program is a stand-in that writes its arguments, each ended by a NUL byte.
class StandInOptions : public TLogonBatchOptions {
public:
    QString program;
    // Overriding GetExeName lets the test choose the program that the saved batch file names.
    QString GetExeName() const override { return program; }
};

// Each test gets its own QTemporaryDir, which is deleted together with the fixture.
class BatchFileFolder : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // A task file with an [Export] section, CR LF line ends.
    QString makeTask(const QString& name)
    {
        const QString task = path(name);
        writeFile(task, exportSection);
        return task;
    }
    QTemporaryDir dir;
    // Tests compare task files with these exact bytes, so the CR LF ends and the double space in
    // the query must survive any rewrite of the file.
    const QByteArray exportSection = "[Export]\r\nFromType=1\r\nQuery=select * from T  where a = 'x'\r\nUnloadFolder=/tmp/o\r\n";
};

TEST_F(BatchFileFolder, ShellScriptPassesEveryArgumentByteForByte)
{
    // The folder name adds a double quote and a trailing newline to oddName, so the program, task
    // and log paths all carry them through the script.
    const QString folder = path(oddName + QStringLiteral(" \"q\"\n"));
    ASSERT_TRUE(QDir().mkpath(folder));
    StandInOptions options;
    options.Platform = BatchPlatform::Posix;
    options.ParamName = QStringLiteral("task");
    options.program = folder + QStringLiteral("/print args");
    // The script writes each argument followed by a NUL byte to the file named in ARGS_OUT. Any
    // other byte, a newline included, can then be compared exactly.
    writeFile(options.program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ARGS_OUT\"\n");
    QFile::setPermissions(options.program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    options.TaskFile = makeTask(QStringLiteral("t.elt"));
    // Validate requires an existing task file, so the task is moved to its odd name before
    // TaskFile points there.
    QDir().rename(options.TaskFile, folder + QStringLiteral("/") + oddName + QStringLiteral(".elt"));
    options.TaskFile = folder + QStringLiteral("/") + oddName + QStringLiteral(".elt");
    options.LogFile = folder + QStringLiteral("/x.log");
    options.BatchFile = folder + QStringLiteral("/run.sh");
    ASSERT_TRUE(options.Validate()) << qPrintable(options.ErrorText);
    options.SaveBatchFile();

    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(options.BatchFile).constData(), &status), 0);
    // Masking with 07777 drops the file-type bits. The script must be exactly owner read, write
    // and execute, with no setuid, sticky or group/other bits.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ARGS_OUT"), path(QStringLiteral("args")));
    shell.setProcessEnvironment(environment);
    // The script is run through /bin/sh by name, so its own execute bit plays no part in this
    // check. waitForFinished waits at most its default of 30 seconds.
    shell.start(QStringLiteral("/bin/sh"), {options.BatchFile});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    // The expected output holds two arguments, task=<path> and logfile=<path>, in UTF-8, each
    // ending in NUL. The program path is not printed, because "$@" excludes $0.
    EXPECT_EQ(readAll(path(QStringLiteral("args"))),
              (QStringLiteral("task=") + options.TaskFile).toUtf8() + '\0' + (QStringLiteral("logfile=") + options.LogFile).toUtf8() + '\0');
}

// The files are written first, so the checks after the loop can prove that no refused case created
// or changed anything.
TEST_F(BatchFileFolder, RefusalsLeaveEveryFileAlone)
{
    const QString task = makeTask(QStringLiteral("daily.elt"));
    writeFile(path(QStringLiteral("README")), "Read me.\n");
    writeFile(path(QStringLiteral("import.ilt")), exportSection);
    writeFile(path(QStringLiteral("old.sh")), "old");
    struct Case {
        QString task, log, batch, message;
    };
    // In the first three cases one field is empty. Then come the extension check (README), the
    // existence check (gone.elt), and an .ilt that holds only an [Export] section. The last three
    // give the same file twice, written once with "/./" and once with "sub/.."; sub does not
    // exist, yet both are expected to count as the same file.
    const QList<Case> cases = {
        {{}, path(QStringLiteral("a.log")), path(QStringLiteral("a.sh")), QStringLiteral("Please enter sessoin file name.")},
        {task, {}, path(QStringLiteral("a.sh")), QStringLiteral("Please enter log file name.")},
        {task, path(QStringLiteral("a.log")), {}, QStringLiteral("Please enter batch file name.")},
        {path(QStringLiteral("README")), path(QStringLiteral("a.log")), path(QStringLiteral("old.sh")),
         QStringLiteral("\"%1\" is not a task file: its name must end in .elt or .ilt.").arg(path(QStringLiteral("README")))},
        {path(QStringLiteral("gone.elt")), path(QStringLiteral("a.log")), path(QStringLiteral("old.sh")),
         QStringLiteral("The task file \"%1\" does not exist.").arg(path(QStringLiteral("gone.elt")))},
        {path(QStringLiteral("import.ilt")), path(QStringLiteral("a.log")), path(QStringLiteral("old.sh")),
         QStringLiteral("The task file \"%1\" holds no [Import] section.").arg(path(QStringLiteral("import.ilt")))},
        {task, dir.path() + QStringLiteral("/./daily.elt"), path(QStringLiteral("old.sh")),
         QStringLiteral("The log file must not be the task file.")},
        {task, path(QStringLiteral("a.log")), task, QStringLiteral("The batch file must not be the task file.")},
        {task, path(QStringLiteral("old.sh")), dir.path() + QStringLiteral("/sub/../old.sh"),
         QStringLiteral("The batch file must not be the log file.")},
    };
    // The logon is complete, so each refusal comes from the file fields. A fresh options object
    // per case keeps one case's ErrorText from carrying into the next.
    TOracleDBLogonOption logon;
    logon.Username = QStringLiteral("scott");
    logon.Password = QStringLiteral("tiger");
    logon.Database = QStringLiteral("ORCL");
    for (const Case& c : cases) {
        TLogonBatchOptions options;
        options.SourceLogon = &logon;
        options.TaskFile = c.task;
        options.LogFile = c.log;
        options.BatchFile = c.batch;
        EXPECT_FALSE(options.Validate());
        EXPECT_EQ(options.ErrorText, c.message);
    }
    // The task file, README and old.sh must still hold their original bytes, and a.sh must never
    // have been created.
    EXPECT_EQ(readAll(task), exportSection);
    EXPECT_EQ(readAll(path(QStringLiteral("README"))), QByteArray("Read me.\n"));
    EXPECT_EQ(readAll(path(QStringLiteral("old.sh"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.sh"))));

    // An invalid logon comes first.
    TOracleDBLogonOption incomplete;
    TLogonBatchOptions options;
    options.SourceLogon = &incomplete;
    EXPECT_FALSE(options.Validate());
    EXPECT_FALSE(options.ErrorText.isEmpty());
}

TEST_F(BatchFileFolder, LogonSectionsJoinTheTaskFileWhichStaysOwnerOnly)
{
    // HOME and XDG_DATA_HOME point to a temporary folder, so anything saving writes per user stays
    // out of the real account.
    TemporaryUserFolder user;
    const QString task = makeTask(QStringLiteral("daily.elt"));
    TOracleDBLogonOption logon;
    logon.Username = QStringLiteral("scott");
    logon.Password = QStringLiteral("tiger");
    // With the password saved, PasswordWarning must be empty; at the end of the test the same
    // logon without a saved password must warn.
    logon.SavePassword = true;
    logon.Database = QStringLiteral("ORCL");
    StandInOptions options;
    options.program = QStringLiteral("/opt/vantrel/vantrel");
    options.SourceLogon = &logon;
    // The same logon serves as both source and target, so the task file is expected to gain both
    // [SourceDB] and [TargetDB].
    options.TargetLogon = &logon;
    options.TaskFile = task;
    options.LogFile = path(QStringLiteral("daily.log"));
    options.BatchFile = path(QStringLiteral("daily.sh"));
    ASSERT_TRUE(options.Validate()) << qPrintable(options.ErrorText);
    EXPECT_EQ(options.PasswordWarning(), QString());
    options.SaveBatchFile();

    const QByteArray written = readAll(task);
    // The logon sections must follow the untouched export section after one blank CR LF line, and
    // the plain password must not appear anywhere in the file.
    EXPECT_TRUE(written.startsWith(exportSection + "\r\n[SourceDB]\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("\r\n[TargetDB]\r\n"));
    EXPECT_FALSE(written.contains("tiger"));
    // Masking the group and other bits must leave nothing: the rewritten task file stays readable
    // and writable by its owner only.
    EXPECT_EQ(QFile::permissions(task) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // The options hold a pointer to the logon, so changing the flag changes the next warning
    // without validating again.
    logon.SavePassword = false;
    EXPECT_TRUE(options.PasswordWarning().startsWith(QStringLiteral("The logon does not save its password")));
}

// CreateDialog returns a dialog that records task names and whose Execute returns true at once, so
// SaveTask can run without user input.
class RecordingCreator : public TBatchFileCreator {
public:
    std::unique_ptr<TBatchFileCreateDlg> CreateDialog() override;
    QStringList tasks;
};

class RecordingDialog : public TBatchFileCreateDlg {
public:
    explicit RecordingDialog(RecordingCreator& creator) : creator_(creator) {}
    void SetOptions(std::unique_ptr<TBatchOptions>) override {}
    void SetParamName(const QString&) override {}
    void SetTaskFile(const QString& FileName) override { creator_.tasks << FileName; }
    bool Execute() override { return true; }

private:
    RecordingCreator& creator_;
};

std::unique_ptr<TBatchFileCreateDlg> RecordingCreator::CreateDialog()
{
    return std::make_unique<RecordingDialog>(*this);
}

TEST_F(BatchFileFolder, SaveAndMakeBatchFileOpensTheBatchDialogForTheSavedTask)
{
    TemporaryUserFolder user;
    RecordingCreator creator;
    TSessionManager manager;
    manager.BatchFileCreator = &creator;
    const QString task = path(QStringLiteral("saved.elt"));
    // Two saves are made, first without and then with MakeBatch. Only the second may open the
    // batch dialog, so exactly one task name is expected.
    for (const bool makeBatch : {false, true}) {
        // The save window is replaced by a callback that writes the session to the task path and
        // sets the MakeBatch flag for that round.
        TSessionSaver::SetSaveWindow([&](TTaskSession& session, bool& MakeBatch) {
            session.SaveToFile(task);
            MakeBatch = makeBatch;
        });
        TLobExportSession session;
        EXPECT_TRUE(manager.SaveTask(session));
    }
    // The save window is a static hook; it is reset so that later tests see no callback.
    TSessionSaver::SetSaveWindow(nullptr);
    EXPECT_EQ(creator.tasks, QStringList{task});
}

} // namespace
