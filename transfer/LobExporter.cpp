// Writes each row's LOB value to a file of its own, named and placed as the task says.
#include "transfer/LobExporter.h"

#include "app/TextFiles.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/Exception.h"
#include "platform/dac/Field.h"
#include "platform/os/PathRules.h"
#include "transfer/ExportSession.h"
#include "transfer/ExportTarget.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Line breaks and double quotes go, characters no file system takes in a name become "_", and
// trailing blanks and control characters go (a folder or file name cannot end in them
// everywhere).
bool needsCleaning(const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n': case '\r': case '"': case '?': case ':': case '\\': case '/':
            return true;
        default:
            break;
        }
    }
    // Only the last character matters for blanks, since cleanNamePart trims only from the end; an
    // empty text needs nothing.
    return !text.isEmpty() && text.back().unicode() <= 0x20;
}

QString cleanNamePart(const QString& Text)
{
    // Most names need nothing: they are passed on without a copy.
    if (!needsCleaning(Text))
        return Text;
    // Removals come before the trim, so "a \r\n" first becomes "a " and then "a".
    QString part = Text;
    part.remove(QLatin1Char('\n'));
    part.remove(QLatin1Char('\r'));
    part.remove(QLatin1Char('"'));
    part.replace(QLatin1Char('?'), QLatin1Char('_'));
    part.replace(QLatin1Char(':'), QLatin1Char('_'));
    part.replace(QLatin1Char('\\'), QLatin1Char('_'));
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Every trailing character up to 0x20 goes, so a name made only of blanks ends up empty.
    qsizetype end = part.size();
    while (end > 0 && part[end - 1].unicode() <= 0x20)
        --end;
    part.truncate(end);
    return part;
}

} // namespace

QString CleanExportFileName(const QString& Name)
{
    return cleanNamePart(Name);
}

QString CleanExportExtension(const QString& Ext)
{
    // A backslash is dropped and "/" becomes "." before the common cleaning would turn them into
    // "_": "tar/gz" gives "tar.gz" and "a\b" gives "ab".
    QString ext = Ext;
    ext.remove(QLatin1Char('\\'));
    ext.replace(QLatin1Char('/'), QLatin1Char('.'));
    return cleanNamePart(ext);
}

QString CleanSubFolderName(const QString& Value)
{
    QStringList segments;
    // Only "\" nests, because a "/" inside a segment is made "_"; for example "x\..\.\y " gives
    // "x/_/y".
    for (const QString& segment : Value.split(QLatin1Char('\\'))) {
        const QString part = cleanNamePart(segment);
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        segments << (part == QLatin1String("..") ? QStringLiteral("_") : part);
    }
    return segments.join(QLatin1Char('/'));
}

TLobExporter::TLobExporter(TDBObjectFactory& Factory, const TRunContext& Context) : TLobConverter(Factory, Context) {}

void TLobExporter::Prepare()
{
    // The session must be set before LogTask, and the target must be open before any row is read,
    // because its folder is the spill folder of the buffer.
    Session = ExportSession;
    LogTask();
    Index = 0;
    const QString& folder = ExportSession->UnloadFolder;
    if (folder.isEmpty())
        throw Exception(QStringLiteral("The export task has no target folder."));
    Target.Open(os::userFilePath(folder));
    ConfigureQuery();
    OpenQuery();
    BindFields();
}

void TLobExporter::ConfigureQuery()
{
    Query->close();
    // Forward-only with one row per fetch, so no more than the current row is fetched at a time.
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
    // Fields are looked up once per run; ReadCurrentRow reads through these pointers for every
    // row.
    BoundNameField = ExportSession->NamesFromField() ? &Query->fieldByName(ExportSession->NameField) : nullptr;
    BoundExtField = ExportSession->ExtensionFromField() ? &Query->fieldByName(ExportSession->ExtField) : nullptr;
    BoundSubField = ExportSession->SubFolderCreateType == TSubFolderRule::ByField ? &Query->fieldByName(ExportSession->SubField) : nullptr;
    BoundLobField = &Query->fieldByName(ExportSession->LobField);
    if (!BoundLobField->isBlob())
        throw Exception(QStringLiteral("Field '%1' is not a LOB field").arg(ExportSession->LobField));
}

void TLobExporter::CountTotal()
{
    try {
        // A total of -1 stands for an unknown count.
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
    // The row is copied into the buffer and the values before the cursor moves, so it stays
    // available afterwards; Index is then that row's serial, and the first row gets 1.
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
    // The spill folder is the target folder, so a spilled value already lies on the volume of its
    // file.
    Buffer.LoadFromField(*BoundLobField, Target.Folder());
}

void TLobExporter::ConvertOneRecord()
{
    try {
        SaveCurrentLob();
    } catch (const std::exception& e) {
        ++Status.Errors;
        // Clearing drops a kept buffer or spill file, so the next row starts empty.
        Buffer.Clear();
        HandleRecordError(QStringLiteral("Serial: %1").arg(Index), e);
    }
}

void TLobExporter::SaveCurrentLob()
{
    const int serial = Index;
    // Without a name column, the serial becomes the name.
    QString name = ExportSession->NamesFromField() ? NameValue : QString::number(serial);
    QString ext = StripLeadingDot(ExportSession->ExtensionFromField() ? ExtValue : ExportSession->Ext);
    const QString& base = Target.Folder();
    QString folder = base;
    if (ExportSession->SubFolderCreateType == TSubFolderRule::ByCount) {
        const qint64 count = ExportSession->SubCount;
        if (count < 1)
            throw Exception(QStringLiteral("The number of files per sub-folder must be at least 1."));
        // Each sub-folder covers count serials: with count 100, serial 250 gives (249/100)*100+1 =
        // 201 and the folder "201-300", while serial 100 gives "1-100".
        const qint64 first = ((serial - 1) / count) * count + 1;
        folder = MakeSubFolder(base, QStringLiteral("%1-%2").arg(first).arg(first + count - 1));
    } else if (ExportSession->SubFolderCreateType == TSubFolderRule::ByField) {
        // An empty or null value leaves the file in the target folder itself.
        if (const QString sub = CleanSubFolderName(SubFolderValue); !sub.isEmpty())
            folder = MakeSubFolder(base, sub);
    }
    name = CleanExportFileName(name);
    ext = CleanExportExtension(ext);
    // The name and extension are joined with "." even when the extension is empty.
    const QString path = Target.FilePath(folder, name + QLatin1Char('.') + ext);
    // A link inside the target is followed only to a place inside it.
    if (!SaveBufferTo(path) && !SaveBufferTo(Target.RealPathOfLink(path)))
        throw FileError(QStringLiteral("\"%1\" changed while it was written. On Save LOB to file.").arg(QDir::toNativeSeparators(path)));
}

bool TLobExporter::SaveBufferTo(const QString& Path)
{
    try {
        // A LinkInTheWay leaves the buffer filled, so the caller can try another path; every other
        // error goes to raiseWithContext with the save suffix.
        Buffer.SaveToFile(Path);
        return true;
    } catch (const LinkInTheWay&) {
        return false;
    } catch (const std::exception& e) {
        raiseWithContext(e, {}, QStringLiteral(". On Save LOB to file."));
    }
}

QString TLobExporter::MakeSubFolder(const QString& Base, const QString& Name)
{
    // Base is only checked in debug builds; the folder always comes from Target.
    Q_ASSERT(Base == Target.Folder());
    return Target.SubFolder(Name);
}

void TLobExporter::Cleanup()
{
    Query->close();
    // Clearing also deletes a spill file left by the last row.
    Buffer.Clear();
}
