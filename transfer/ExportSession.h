// One export task: its settings, choices and the [Export] section of its task file.
#pragma once

#include "transfer/TaskSession.h"

class TDBDictionary;

// The integer choices of an export task, written to the task file as these numbers. A file may
// hold any other number; each field's comment says what that means.
enum class TExportFrom : int { Table = 0, Query = 1 };               // other: no source description
enum class TExportNaming : int { FromField = 0, Serial = 1 };        // other: Serial
enum class TExportExtension : int { FromField = 0, Fixed = 1 };      // other: Fixed
enum class TSubFolderRule : int { None = 0, ByCount = 1, ByField = 2 }; // loading keeps only these

// One export task: section [Export] of an ".elt" task file.
class TLobExportSession : public TTaskSession {
public:
    TLobExportSession();

    void SaveToFile(const QString& Name) override;
    void LoadFromFile(const QString& Name) override;
    bool SameAs(const TTaskSession& Other) const override;
    void WriteToIni(const QString& Name) const override;
    bool IsBlank() const override;
    std::unique_ptr<TTaskSession> CreateNew() const override;
    QString GetDescription() const override;

    // 1 and 2 are kept; anything else becomes 0.
    void SetSubFolderCreateType(int Value);
    // True when the file name comes from NameField / the extension from ExtField.
    bool NamesFromField() const { return NameType == TExportNaming::FromField; }
    bool ExtensionFromField() const { return ExtType == TExportExtension::FromField; }
    QString DescribeSource() const;
    QString DescribeTarget() const;
    // Text followed by the where part of the task ("where" added unless Where starts with
    // "where" or "limit").
    QString BuildWhereClause(const QString& Text) const;
    // Removes one trailing ";" of Query.
    void StripTrailingSemicolon();
    // Builds the statement into Query when it is empty (the LOB column and the naming columns
    // of the table, names quoted by the dictionary, the where text added), then removes one
    // trailing ";".
    void PrepareQuery(const TDBDictionary& Dictionary);

    TExportFrom FromType = TExportFrom::Table;
    QString Schema;
    QString Table;
    QString Where;
    QString Query;
    QString LobField;
    TExportNaming NameType = TExportNaming::FromField;
    QString NameField;
    TExportExtension ExtType = TExportExtension::FromField;
    QString ExtField;
    QString Ext;
    QString UnloadFolder;
    TSubFolderRule SubFolderCreateType = TSubFolderRule::None;
    int SubCount = 0;
    QString SubField;
};
