/*
 * Keeps recent lists as text files in the per-user folder. TMRUListFileStore holds the lines in
 * memory and rewrites the whole file after each Add or Delete. TStoreInfoMRUList sits on one
 * store: it parses lines into TStoreInfoDesc, keeps a case-folded name-to-file map and deletes the
 * settings file of each entry it drops.
 */
#include "app/RecentLists.h"

#include "app/AppEnvironment.h"
#include "app/StringUtils.h"
#include "app/TextFiles.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// A settings file that a recent list may delete: made by its owner directly in the per-user
// folder. Anything else a list file names (hand-edited, or conf.ini and the like) stays.
bool isGeneratedSettingsFile(const QString& path)
{
    // A word, an underscore, four digits, then five groups of an underscore and two digits, then
    // ".ini". Only the file name part is matched.
    static const QRegularExpression generatedName(QStringLiteral("^\\w+_\\d{4}(_\\d{2}){5}\\.ini$"));
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    // The file must sit directly in the per-user folder. Both paths are cleaned and compared by
    // the platform's letter-case rule, so a file in a subfolder stays.
    return folder.compare(QDir::cleanPath(GetAppDataDir()), os::pathCase()) == 0
        && generatedName.match(info.fileName()).hasMatch();
}

void deleteSettingsFile(const QString& path)
{
    if (isGeneratedSettingsFile(path))
        QFile::remove(path);
}

bool isEntryLine(const QString& line)
{
    // Two or more "|" give LoadFromString its three pieces, so lines it would refuse are dropped
    // when the file is read.
    return CountOccurrences(QStringLiteral("|"), line) >= 2;
}

} // namespace

TMRUListFileStore::TMRUListFileStore(QString FileName, int MaxPerExt, LineFilter Accept)
    : fileName_(std::move(FileName)), maxPerExt_(MaxPerExt)
{
    if (!QFileInfo::exists(fileName_))
        return;
    CheckSettingsFile(fileName_);
    for (const QString& line : SplitLines(ReadTextFile(fileName_))) {
        if (Trim(line).isEmpty() || (Accept && !Accept(line)))
            continue;
        items_ << line;
    }
}

void TMRUListFileStore::Add(const QString& Item)
{
    items_.prepend(Item);
    const QString extension = os::fileExtension(Item);
    int sameExtension = 0;
    // Ends as the index of the last, and so oldest, entry with that extension. Example: with
    // MaxPerExt 2, adding d.ini to a.ini, b.txt, c.ini gives three .ini entries, the oldest at 3,
    // so c.ini goes.
    int oldest = -1;
    for (int i = 0; i < items_.size(); ++i) {
        if (os::fileExtension(items_[i]) == extension) {
            ++sameExtension;
            oldest = i;
        }
    }
    if (sameExtension > maxPerExt_)
        items_.removeAt(oldest);
    Save();
}

QString TMRUListFileStore::Get(int Index) const
{
    CheckIndex(Index);
    return items_[Index];
}

void TMRUListFileStore::Delete(int Index)
{
    CheckIndex(Index);
    items_.removeAt(Index);
    Save();
}

bool TMRUListFileStore::Contains(const QString& Item) const
{
    return items_.contains(Item, Qt::CaseInsensitive);
}

void TMRUListFileStore::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= items_.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TMRUListFileStore::Save() const
{
    // QSaveFile replaces the list file only on commit, so a failed write leaves the previous file.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName_, file.errorString()));
    QByteArray bytes;
    for (const QString& item : items_)
        bytes += item.toUtf8() + "\r\n";
    file.write(bytes);
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName_, file.errorString()));
}

QString TStoreInfoDesc::AsString() const
{
    return Time + QLatin1Char('|') + FileName + QLatin1Char('|') + Name;
}

bool TStoreInfoDesc::LoadFromString(const QString& Line)
{
    Time.clear();
    FileName.clear();
    Name.clear();
    if (Line.isEmpty())
        return true;
    const QStringList pieces = SplitString(Line, QLatin1Char('|'));
    if (pieces.size() < 3)
        return false;
    Time = pieces[0];
    FileName = pieces[1];
    Name = pieces[2];
    return true;
}

TStoreInfoMRUList::TStoreInfoMRUList(const QString& Name, int MaxCount)
    : maxCount_(MaxCount),
      store_(std::make_unique<TMRUListFileStore>(
          GetAppDataDir() + QStringLiteral("recent_") + Name + QStringLiteral("_list.txt"), MaxCount, isEntryLine))
{
    RebuildNameMap();
}

TStoreInfoMRUList::~TStoreInfoMRUList() = default;

QString TStoreInfoMRUList::EscapeName(const QString& Name)
{
    QString escaped = Name;
    return escaped.replace(QLatin1Char('='), QLatin1Char('~'));
}

void TStoreInfoMRUList::Add(const TStoreInfoDesc& Desc)
{
    // Same-name entries go first so they do not count against the limit. ReleaseOldest then
    // removes entries until fewer than MaxCount remain. Example: with MaxCount 3 and three other
    // names listed, the third goes and Desc makes three again.
    RemoveByName(Desc.Name);
    ReleaseOldest();
    store_->Add(Desc.AsString());
    nameMap_.insert(EscapeName(Desc.Name).toCaseFolded(), Desc.FileName);
}

void TStoreInfoMRUList::GetItem(int Index, TStoreInfoDesc& Desc) const
{
    if (!Desc.LoadFromString(store_->Get(Index)))
        throw Exception(QStringLiteral("Malformed entry %1 in \"%2\"").arg(Index).arg(store_->FileName()));
}

QString TStoreInfoMRUList::FilePathOf(const QString& DisplayName) const
{
    return nameMap_.value(EscapeName(DisplayName).toCaseFolded());
}

void TStoreInfoMRUList::RemoveByName(const QString& Name)
{
    TStoreInfoDesc desc;
    // Walks from the end, so removing an entry does not shift the indices still to be visited.
    for (int i = Count() - 1; i >= 0; --i) {
        GetItem(i, desc);
        if (desc.Name == Name)
            RemoveEntry(i);
    }
}

void TStoreInfoMRUList::ReleaseOldest()
{
    // Normally one entry goes; a list made longer by hand is cut back to size as well.
    while (Count() > 0 && Count() >= maxCount_)
        RemoveEntry(Count() - 1);
}

void TStoreInfoMRUList::RemoveEntry(int Index)
{
    TStoreInfoDesc desc;
    // Reads the entry before deleting it, to learn its settings file. The store saves before the
    // file is deleted, so a failed save keeps the file.
    GetItem(Index, desc);
    store_->Delete(Index);
    deleteSettingsFile(desc.FileName);
}

void TStoreInfoMRUList::RebuildNameMap()
{
    nameMap_.clear();
    TStoreInfoDesc desc;
    for (int i = 0; i < Count(); ++i) {
        GetItem(i, desc);
        // Entries run from newest to oldest and insert replaces, so when names are equal after
        // folding, the oldest entry's file is the one kept.
        nameMap_.insert(EscapeName(desc.Name).toCaseFolded(), desc.FileName);
    }
}
