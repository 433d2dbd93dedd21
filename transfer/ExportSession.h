#pragma once

#include "transfer/TaskSession.h"

class TDBDictionary;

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

    int FromType = 0; // 0 a table, 1 a query
    QString Schema;
    QString Table;
    QString Where;
    QString Query;
    QString LobField;
    int NameType = 0; // 0 = name from NameField, else the serial number
    QString NameField;
    int ExtType = 0; // 0 = extension from ExtField, else the fixed Ext
    QString ExtField;
    QString Ext;
    QString UnloadFolder;
    int SubFolderCreateType = 0; // 0 none, 1 by count, 2 by column
    int SubCount = 0;
    QString SubField;
};
