// One import task: its settings, choices and the [Import] section of its task file.
#pragma once

#include "transfer/TaskSession.h"

// The integer choices of an import task, written to the task file as these numbers.
enum class TImportMode : int { Insert = 0, Update = 1 }; // any other number: Update
enum class TImportExtension : int { All = 0, Custom = 1 }; // the window's choice; the importer reads Ext only

// One import task: section [Import] of an ".ilt" task file.
class TLobImportSession : public TTaskSession {
public:
    TLobImportSession();

    void SaveToFile(const QString& Name) override;
    void LoadFromFile(const QString& Name) override;
    bool SameAs(const TTaskSession& Other) const override;
    void WriteToIni(const QString& Name) const override;
    bool IsBlank() const override;
    std::unique_ptr<TTaskSession> CreateNew() const override;
    QString GetDescription() const override;

    QString DescribeSource() const;
    QString DescribeTarget() const;
    bool Updates() const { return ImportType != TImportMode::Insert; }

    QString Schema;
    QString Table;
    QString LobField;
    QString LoadFolder;
    bool IncludeSubFolder = false;
    QString NameField;
    bool IncludeNameExt = false;
    TImportMode ImportType = TImportMode::Insert;
    TImportExtension ExtType = TImportExtension::All;
    QString Ext;
    bool UseMoreOptions = false;
    QString ExtensionField;
    QString FolderField;
    bool AfterLoadFolder = false;
};
