// Batch files that run a task unattended, and the checks of their settings.
#pragma once

// Batch files that run a saved task unattended with a log file, and the options that the
// batch-file dialog collects and checks.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class TLogonOption;

// Which command interpreter a batch file is written for.
enum class BatchPlatform {
    Windows, // a .bat file for cmd.exe
    Posix,   // a /bin/sh script
};

// The platform this program runs on.
BatchPlatform currentBatchPlatform();
// ".bat" or ".sh".
QString batchFileExtension(BatchPlatform Platform);

// What a batch file runs: the program's full path, the name of the task argument ("task"), the
// task file and the log file. Paths with "/" or the platform's own separators.
struct BatchCommand {
    QString Program;
    QString ParamName;
    QString TaskFile;
    QString LogFile;
};

// Encodes the text of a Windows batch file; nothing when a character cannot be written.
using BatchEncoder = std::function<std::optional<QByteArray>(const QString& Text)>;

// The bytes of the batch file.
// Windows: three CR LF lines - the program's drive, "cd" to its folder, and the program's bare
// name with name="value" arguments; every value in double quotes with "%" written as "%%", in
// the console's code page (Encoder; the system's own when none is given). A program path
// without a drive letter, a value holding a double quote and a text the code page cannot hold
// are refused with an Exception.
// Posix: "#!/bin/sh", a comment naming the task, and one "exec" line with the program's full
// path and name='value' arguments, each value single-quoted ("'" written as '\''), UTF-8 with
// LF line ends.
QByteArray batchFileText(BatchPlatform Platform, const BatchCommand& Command, const BatchEncoder& Encoder = {});

// The batch-file settings of the dialog.
class TBatchOptions {
public:
    virtual ~TBatchOptions() = default;

    QString ParamName = QStringLiteral("session");
    QString TaskFile;
    QString LogFile;
    QString BatchFile;
    QString ErrorText;
    BatchPlatform Platform = currentBatchPlatform();

    // False, with ErrorText set, when a file name is missing, the task file is not a task file
    // that exists, two of the three files are the same file, or the batch file cannot hold the
    // paths.
    virtual bool Validate();
    // Writes the batch file (replacing it); a shell script is made executable by its owner
    // only. Write errors raise FileError.
    virtual void SaveBatchFile();

    // The full path of the running program file.
    virtual QString GetExeName() const;
};

// Batch-file settings that also write the logon into the task file, so that the unattended run
// logs on from it.
class TLogonBatchOptions : public TBatchOptions {
public:
    TLogonOption* SourceLogon = nullptr; // not owned, may be none
    TLogonOption* TargetLogon = nullptr; // not owned, may be none

    bool Validate() override;
    // The logon sections into the task file, then the batch file.
    void SaveBatchFile() override;
    // [SourceDB] and [TargetDB] of the task file; other sections stay as they are.
    void WriteLogonSections();
    // A warning when a logon does not keep its password (an unattended run then cannot log
    // on); empty when there is nothing to warn about.
    QString PasswordWarning() const;
};
