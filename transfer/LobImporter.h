#pragma once

#include "platform/dac/FieldType.h"
#include "transfer/LobConverter.h"

#include <QHash>
#include <memory>

class TDateFormatParser;
class TFolderScanner;
class TLobImportSession;

// Loads every file of a folder into a LOB column of one table: one statement per file, an
// insert of a new row or an update of the row whose key column equals the file's name. The
// statement is prepared once per run; per file only the parameters change, and each file is
// streamed into its parameter.
class TLobImporter : public TLobConverter {
public:
    explicit TLobImporter(TDBObjectFactory& Factory);
    ~TLobImporter() override;

    TLobImportSession* ImportSession = nullptr;

    // Imports one file with the statement of the run.
    void ImportFile(const QString& Path);

    dac::FieldType LobFieldType = dac::ftUnknown;
    dac::FieldType NameFieldType = dac::ftUnknown;
    QString DateFormat;

protected:
    void Prepare() override;
    void BeginConvert() override;
    void Cleanup() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    void CountTotal() override;

private:
    void ReadFieldTypes();
    void PrepareSQL();
    QString BuildInsertSQL();
    QString BuildUpdateSQL();
    QString AppendParamAssignment(const QString& Column);
    void ScanFolder();
    bool UsesExtensionField() const;
    bool UsesFolderField() const;
    // The parameter marker name of a column: the name itself when it is a plain identifier,
    // otherwise one generated for it.
    QString ParamName(const QString& Column);

    std::unique_ptr<TFolderScanner> Scanner;
    std::unique_ptr<TDateFormatParser> DateParser;
    QHash<QString, QString> paramNames_;
};

// The scanner's mask for the task's extension: "*." and the extension, or "*.*" for every file.
QString ImportMaskOf(const QString& Ext);
// The key a file name gives (before its first ".", or the whole name), as the import rules say.
QString ImportKeyOf(const QString& FileName, bool NumericKey, bool IncludeNameExt);
// The extension of a file name without its dot; empty when there is none or when the only "."
// begins the name.
QString ImportExtensionOf(const QString& FileName);
