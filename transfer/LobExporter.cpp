#include "transfer/LobExporter.h"

#include "app/TextFiles.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/dac/Field.h"
#include "transfer/ExportSession.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isInside(const QString& path, const QString& folder)
{
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return target.startsWith(base + QLatin1Char('/'));
}

} // namespace

QString CleanExportFileName(const QString& Name)
{
    QString name = Name;
    name.remove(QLatin1Char('\n'));
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('"'));
    name.replace(QLatin1Char('?'), QLatin1Char('_'));
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QString CleanExportExtension(const QString& Ext)
{
    QString ext = Ext;
    ext.remove(QLatin1Char('\\'));
    ext.replace(QLatin1Char('/'), QLatin1Char('.'));
    return ext;
}

QString CleanSubFolderName(const QString& Value)
{
    QString value = Value;
    value.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList segments = value.split(QLatin1Char('\\'));
    for (QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            segment = QStringLiteral("_");
    }
    return segments.join(QLatin1Char('/'));
}

TLobExporter::TLobExporter(TDBObjectFactory& Factory) : TLobConverter(Factory) {}

void TLobExporter::Prepare()
{
    Session = ExportSession;
    LogTask();
    Index = 0;
    const QString& folder = ExportSession->UnloadFolder;
    if (folder.isEmpty())
        throw Exception(QStringLiteral("The export task has no target folder."));
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the target folder \"%1\"").arg(QDir::toNativeSeparators(folder)));
    ConfigureQuery();
    OpenQuery();
    BindFields();
}

void TLobExporter::ConfigureQuery()
{
    Query->close();
    Query->setForwardOnly(true);
    Query->setFetchRows(1);
}

void TLobExporter::OpenQuery()
{
    ExportSession->PrepareQuery(*DBFactory.GetDictionary());
    Query->setSql(ExportSession->Query);
    Query->open();
}

void TLobExporter::BindFields()
{
    BoundNameField = ExportSession->NameType == 0 ? &Query->fieldByName(ExportSession->NameField) : nullptr;
    BoundExtField = ExportSession->ExtType == 0 ? &Query->fieldByName(ExportSession->ExtField) : nullptr;
    BoundSubField = ExportSession->SubFolderCreateType == 2 ? &Query->fieldByName(ExportSession->SubField) : nullptr;
    BoundLobField = &Query->fieldByName(ExportSession->LobField);
    if (!BoundLobField->isBlob())
        throw Exception(QStringLiteral("Field '%1' is not a LOB field").arg(ExportSession->LobField));
}

void TLobExporter::CountTotal()
{
    try {
        Status.Total = int(Query->recordCount());
    } catch (const std::exception&) {
        // Without a count the run goes on to the last row.
        Status.Total = -1;
    }
}

bool TLobExporter::HasNext()
{
    return !Query->eof();
}

void TLobExporter::Next()
{
    ReadCurrentRow();
    Query->next();
    ++Index;
}

void TLobExporter::ReadCurrentRow()
{
    if (BoundNameField)
        NameValue = BoundNameField->asString();
    if (BoundExtField)
        ExtValue = BoundExtField->asString();
    if (BoundSubField)
        SubFolderValue = BoundSubField->asString();
    Buffer.LoadFromField(*BoundLobField, ExportSession->UnloadFolder);
}

void TLobExporter::ConvertOneRecord()
{
    try {
        SaveCurrentLob();
    } catch (const std::exception& e) {
        ++Status.Errors;
        Buffer.Clear();
        HandleRecordError(QStringLiteral("Serial: %1").arg(Index), e);
    }
}

void TLobExporter::SaveCurrentLob()
{
    const int serial = Index;
    QString name = ExportSession->NameType == 0 ? NameValue : QString::number(serial);
    QString ext = StripLeadingDot(ExportSession->ExtType == 0 ? ExtValue : ExportSession->Ext);
    const QString& base = ExportSession->UnloadFolder;
    QString folder = base;
    if (ExportSession->SubFolderCreateType == 1) {
        const int count = ExportSession->SubCount;
        if (count < 1)
            throw Exception(QStringLiteral("The number of files per sub-folder must be at least 1."));
        const int first = ((serial - 1) / count) * count + 1;
        folder = MakeSubFolder(base, QStringLiteral("%1-%2").arg(first).arg(first + count - 1));
    } else if (ExportSession->SubFolderCreateType == 2) {
        folder = MakeSubFolder(base, CleanSubFolderName(SubFolderValue));
    }
    name = CleanExportFileName(name);
    ext = CleanExportExtension(ext);
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') + ext;
    if (!isInside(path, base))
        throw Exception(QStringLiteral("The file \"%1\" would lie outside the target folder.").arg(QDir::toNativeSeparators(path)));
    try {
        Buffer.SaveToFile(path);
    } catch (const std::exception& e) {
        raiseWithContext(e, {}, QStringLiteral(". On Save LOB to file."));
    }
}

QString TLobExporter::MakeSubFolder(const QString& Base, const QString& Name) const
{
    const QString path = Base + QLatin1Char('/') + Name;
    if (!isInside(path + QStringLiteral("/x"), Base))
        throw Exception(QStringLiteral("The sub-folder \"%1\" would lie outside the target folder.").arg(Name));
    ForceDirectoryChain(path);
    return path;
}

void TLobExporter::Cleanup()
{
    Query->close();
    Buffer.Clear();
}
