#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Lines of a list file, newest first, with at most MaxPerExt entries of each file extension.
// The file is read once, when the store is made, and rewritten (UTF-8, CR LF) after every
// change; a missing file is an empty list. Blank lines are skipped when reading.
class TMRUListFileStore {
public:
    // Decides whether a line read from the file is an entry; refused lines are skipped.
    using LineFilter = std::function<bool(const QString& Line)>;

    TMRUListFileStore(QString FileName, int MaxPerExt, LineFilter Accept = {});

    const QString& FileName() const { return fileName_; }
    int MaxPerExt() const { return maxPerExt_; }

    // Puts Item on top (even when it is listed already), drops the oldest entry of its
    // extension when that extension now has more than MaxPerExt entries, and saves.
    // Raises FileError when the file cannot be written.
    void Add(const QString& Item);
    // 0 is the newest. Raises Exception for an index out of range.
    QString Get(int Index) const;
    void Delete(int Index);
    // Some entry equals Item without regard to letter case.
    bool Contains(const QString& Item) const;
    int Count() const { return int(items_.size()); }

private:
    void CheckIndex(int Index) const;
    void Save() const;

    QString fileName_;
    int maxPerExt_;
    QStringList items_;
};

// One described entry: Time + "|" + FileName + "|" + Name.
class TStoreInfoDesc {
public:
    QString AsString() const;
    // Empties the fields, then fills them from Line (trimmed, split at "|"; pieces after the
    // third are ignored). False, with the fields left empty, when a non-empty Line holds fewer
    // than two "|".
    bool LoadFromString(const QString& Line);

    QString Time;     // yyyy-mm-dd hh:nn:ss
    QString FileName; // full path of the entry's settings file
    QString Name;     // display name, unique within a list
};

// Described entries kept in the per-user folder as "recent_" + Name + "_list.txt", newest
// first, at most MaxCount of them. An entry that leaves the list takes its settings file with
// it, but only a file the list's owner made: one directly in the per-user folder named
// <type>_yyyy_mm_dd_hh_nn_ss.ini. Malformed lines of the file are skipped.
class TStoreInfoMRUList {
public:
    TStoreInfoMRUList(const QString& Name, int MaxCount);
    ~TStoreInfoMRUList();

    int MaxCount() const { return maxCount_; }
    const TMRUListFileStore& Store() const { return *store_; }

    // Removes older entries of the same Name (letter for letter) with their files, makes room
    // when the list is full (the oldest entries go, with their files), then puts Desc on top.
    void Add(const TStoreInfoDesc& Desc);
    // Fills Desc from the entry at Index (0 is the newest). Raises Exception for an index
    // out of range.
    void GetItem(int Index, TStoreInfoDesc& Desc) const;
    // The settings file listed for a display name (letter case ignored); empty when none.
    QString FilePathOf(const QString& DisplayName) const;
    int Count() const { return store_->Count(); }

    // "=" becomes "~".
    static QString EscapeName(const QString& Name);

private:
    void RemoveByName(const QString& Name);
    void ReleaseOldest();
    void RebuildNameMap();
    void RemoveEntry(int Index);

    int maxCount_;
    std::unique_ptr<TMRUListFileStore> store_;
    QHash<QString, QString> nameMap_; // case-folded escaped name -> settings file
};
