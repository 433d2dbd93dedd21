/*
 * Gives every task the file-level steps its subclasses build on. It records the file name, keeps a
 * ".bak" copy before a save, adds the file to the recent store, and explains why a file cannot be
 * read as this kind of task. IsChanged compares the task with a fresh session of the same kind
 * loaded from its file.
 */
#include "transfer/TaskSession.h"

#include "app/RecentLists.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

void TTaskSession::SaveToFile(const QString& Name)
{
    // Set before AddToRecent, which records FileName.
    FileName = Name;
    if (QFile::exists(Name)) {
        // The copy keeps the file's permissions (task files may hold an enciphered password).
        const QString backup = Name + QStringLiteral(".bak");
        // QFile::copy does not overwrite an existing file, so the old backup is removed first.
        QFile::remove(backup);
        QFile::copy(Name, backup);
    }
    AddToRecent();
}

void TTaskSession::LoadFromFile(const QString& Name)
{
    FileName = Name;
    AddToRecent();
}

void TTaskSession::AddToRecent()
{
    // Duplicates are skipped, and with no store nothing is recorded.
    if (RecentStore && !RecentStore->Contains(FileName))
        RecentStore->Add(FileName);
}

QString TTaskSession::UnreadableReason(const QString& Name) const
{
    if (!QFileInfo::exists(Name))
        return QStringLiteral("it does not exist");
    const QString problem = SettingsFileProblem(Name);
    if (!problem.isEmpty())
        return problem;
    QByteArray bytes;
    try {
        bytes = ReadSettingsFile(Name);
    } catch (const FileError& e) {
        return e.message();
    }
    // A file holding only blanks counts as empty.
    if (Trim(QString::fromUtf8(bytes)).isEmpty())
        return QStringLiteral("it is empty");
    if (bytes.contains('\0'))
        return QStringLiteral("it is not a text file");
    if (!IniFile(Name).sectionExists(Section))
        return QStringLiteral("it has no [%1] section").arg(Section);
    return {};
}

bool TTaskSession::IsChanged() const
{
    // A task that has never been saved or loaded counts as changed.
    if (FileName.isEmpty())
        return true;
    std::unique_ptr<TTaskSession> saved = CreateNew();
    saved->LoadFromFile(FileName);
    return !SameAs(*saved);
}

QString TTaskSession::GetDisplayName() const
{
    return FileName.isEmpty() ? GetDescription() : FileName;
}

QString TTaskSession::AbsolutePath(const QString& Name)
{
    return QFileInfo(Name).absoluteFilePath();
}

bool TTaskSession::IsFolderUnset(const QString& Folder)
{
    // Example: a folder field still reading "select a directory" counts as unset, the same as an
    // empty one.
    return Folder.isEmpty() || Folder == QLatin1String("select a directory");
}
