#pragma once

#include <QString>
#include <memory>

class TMRUListFileStore;

// One export or import task: its settings, its task file, and what every task shares
// (save with a ".bak" copy, load, compare with its file, describe). Every save and load
// records the file in the saved-task list.
class TTaskSession {
public:
    virtual ~TTaskSession() = default;

    void SetRecentStore(TMRUListFileStore* Store) { RecentStore = Store; }

    // Base step of a save: the file name, the ".bak" copy of an existing file, the saved-task
    // list. Subclasses then write their section.
    virtual void SaveToFile(const QString& Name);
    // Base step of a load: the file name and the saved-task list. Subclasses then read.
    virtual void LoadFromFile(const QString& Name);
    virtual bool SameAs(const TTaskSession& Other) const = 0;
    // Writes the task's section into the INI file Name, in place.
    virtual void WriteToIni(const QString& Name) const = 0;
    virtual bool IsBlank() const = 0;
    virtual std::unique_ptr<TTaskSession> CreateNew() const = 0;
    // Two lines, "From : ..." and "To : ...", joined by CR LF.
    virtual QString GetDescription() const = 0;

    // Why the file Name cannot be read as a task of this kind, or the empty text when it can: it
    // must be a regular file no larger than a settings file may be, not empty, text (no NUL
    // bytes), and hold the task's section.
    QString UnreadableReason(const QString& Name) const;
    // True when the task differs from its file (always for a task without a file).
    bool IsChanged() const;
    QString GetDisplayName() const;

    QString Filter;
    QString DefaultExt;
    QString Section;
    QString FileName;
    TMRUListFileStore* RecentStore = nullptr;

protected:
    void AddToRecent();
    // Name made absolute against the current folder.
    static QString AbsolutePath(const QString& Name);
    // The placeholder a task window shows before a folder is chosen.
    static bool IsFolderUnset(const QString& Folder);
};
