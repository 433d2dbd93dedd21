#pragma once

#include "transfer/TaskSession.h"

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

    QString Schema;
    QString Table;
    QString LobField;
    QString LoadFolder;
    bool IncludeSubFolder = false;
    QString NameField;
    bool IncludeNameExt = false;
    int ImportType = 0; // 0 insert, else update
    int ExtType = 0;    // the window's choice: 0 "All", 1 "Custom"
    QString Ext;
    bool UseMoreOptions = false;
    QString ExtensionField;
    QString FolderField;
    bool AfterLoadFolder = false;
};
