// Appends the LOB values of one column, row after row, to one output file.
#pragma once

#include "transfer/LobConverter.h"

#include <QFile>
#include <memory>

// Appends the LOB values of one column of a table, row after row, to one output file, each
// followed by CR LF (null values add nothing). Rows are read forward-only and every value is
// streamed into the file, so a merge of any size holds no value in memory.
class TLobMerger : public TLobConverter {
public:
    explicit TLobMerger(TDBObjectFactory& Factory);

    void SetSchema(const QString& Value) { Schema = Value; }
    void SetTable(const QString& Value) { Table = Value; }
    void SetWhere(const QString& Value) { Where = Value; }
    void SetLobColumn(const QString& Value) { LobColumn = Value; }
    void SetFileName(const QString& Value) { FileName = Value; }

    QString Schema;
    QString Table;
    QString Where;
    QString LobColumn;
    QString FileName;

protected:
    void Prepare() override;
    void Cleanup() override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    void CountTotal() override;

private:
    void OpenMergeQuery();
    void AppendCurrentLob();

    std::unique_ptr<QFile> Output;
};
