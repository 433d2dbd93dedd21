#pragma once

#include "transfer/ExportTarget.h"
#include "transfer/LobBuffer.h"
#include "transfer/LobConverter.h"

class TLobExportSession;

namespace dac {
class Field;
}

// Writes the LOB value of every row of the task's query into a file of its own, named by a
// column or by the row's serial number, spread over sub-folders as the task says. Rows are
// read forward-only, one at a time; no value is ever whole in memory.
class TLobExporter : public TLobConverter {
public:
    explicit TLobExporter(TDBObjectFactory& Factory, const TRunContext& Context = TRunContext::Unattended());

    TLobExportSession* ExportSession = nullptr;

    // The file of the buffered row (Serial = Index); raises with the reason when it fails.
    void SaveCurrentLob();

protected:
    void Prepare() override;
    void Cleanup() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    void CountTotal() override;

private:
    void ConfigureQuery();
    void OpenQuery();
    void BindFields();
    void ReadCurrentRow();
    // The folder Name (clean parts joined by "/") below Base, the target, with every missing
    // folder made.
    QString MakeSubFolder(const QString& Base, const QString& Name);
    // Writes the buffer to Path; false, with the buffer kept, when Path is a symbolic link.
    bool SaveBufferTo(const QString& Path);

    TExportTarget Target;
    TLobBuffer Buffer;
    dac::Field* BoundLobField = nullptr;
    dac::Field* BoundNameField = nullptr;
    dac::Field* BoundExtField = nullptr;
    dac::Field* BoundSubField = nullptr;
    QString NameValue;
    QString ExtValue;
    QString SubFolderValue;
};

// Export file names and sub-folders made from column values, each part by one rule: line breaks
// and double quotes removed, "?", ":", "\" and "/" made "_", trailing blanks and control
// characters removed. A sub-folder value nests with "\"; empty and "." parts are dropped and a
// ".." part becomes "_", so an empty value names the target folder itself (an empty text).
QString CleanExportFileName(const QString& Name);
QString CleanExportExtension(const QString& Ext);
QString CleanSubFolderName(const QString& Value);
