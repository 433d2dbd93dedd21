#pragma once

#include "platform/dac/FieldType.h"
#include "transfer/LobConverter.h"

#include <QHash>
#include <memory>

namespace dac {
class Param;
}

class TDateFormatParser;
class TFolderScanner;
class TImportBatch;
class TLobImportSession;

// Loads every file of a folder into a LOB column of one table: one statement per file, an
// insert of a new row or an update of the row whose key column equals the file's name. The
// statement is prepared once per run; per file only the parameters change, and each file is
// streamed into its parameter. The statements run in transactions committed about once a
// second (see TImportBatch), at the end of the run, on Stop and before an error ends the run;
// a file either is in whole or has failed.
class TLobImporter : public TLobConverter {
public:
    explicit TLobImporter(TDBObjectFactory& Factory, const TRunContext& Context = TRunContext::Unattended());
    ~TLobImporter() override;

    TLobImportSession* ImportSession = nullptr;

    // Imports one file with the statement of the run (prepared by the run's start).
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
    void EndConvert() override;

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
    // Counts a failed file and reports it (the path, with a hint for an over-long value).
    void FileFailed(const QString& Path, const std::exception& E);
    // Commits the current batch; should that fail, runs its files again one by one.
    void CommitBatch();
    // Runs the files of a batch the engine has dropped again, each committed by itself; a file
    // failing now is reported as any failed file (it was not reported before).
    void ReplayFiles(const std::vector<int>& Files);
    // Commits what the run has left open; never raises (it runs while an error may be passing).
    void FinishBatch();

    std::unique_ptr<TFolderScanner> Scanner;
    std::unique_ptr<TDateFormatParser> DateParser;
    std::unique_ptr<TImportBatch> Batch;
    qint64 loadedBytes_ = 0; // size of the file the last ImportFile loaded
    // The statement's parameters and the key's kind, set by PrepareSQL for the run.
    dac::Param* keyParam_ = nullptr;
    dac::Param* lobParam_ = nullptr;
    dac::Param* extParam_ = nullptr;
    dac::Param* folderParam_ = nullptr;
    bool numericKey_ = false;
    bool dateKey_ = false;
    QHash<QString, QString> paramNames_;
};

// The scanner's mask for the task's extension: "*." and the extension, or "*.*" for every file.
QString ImportMaskOf(const QString& Ext);
// The key a file name gives (before its first ".", or the whole name), as the import rules say.
QString ImportKeyOf(const QString& FileName, bool NumericKey, bool IncludeNameExt);
