// Loads every file of a folder into a LOB column of one table.
#include "transfer/LobImporter.h"

#include "app/Log.h"
#include "app/TextFiles.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"
#include "platform/dac/Field.h"
#include "platform/os/PathRules.h"
#include "transfer/DateFormatParser.h"
#include "transfer/FolderScanner.h"
#include "transfer/ImportBatch.h"
#include "transfer/ImportSession.h"
#include "transfer/TextToUtf8.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

bool isPlainIdentifier(const QString& name)
{
    // Matches a letter followed by letters, digits, "_", "$" or "#"; the pattern is static, so it
    // is compiled once.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    return identifier.match(name).hasMatch();
}

bool isDateKeyType(dac::FieldType type)
{
    return type == dac::ftDate || type == dac::ftTime || type == dac::ftDateTime;
}

} // namespace

// " *.dat " gives "*.dat", "dat" gives "*.dat", and "*.*" loses "*" and its dot to leave "*",
// which gives "*.*".
QString ImportMaskOf(const QString& Ext)
{
    // "*.dat", ".dat" and "dat" all name the extension dat; "*", "*.*" and ".*" every file.
    QString ext = Trim(Ext);
    if (ext.startsWith(QLatin1Char('*')))
        ext.remove(0, 1);
    ext = StripLeadingDot(ext);
    if (ext.isEmpty() || ext == QLatin1String("*"))
        return QStringLiteral("*.*");
    return QStringLiteral("*.") + ext;
}

QString ImportKeyOf(const QString& FileName, bool NumericKey, bool IncludeNameExt)
{
    // The key ends at the first dot: "123.part.dat" gives "123" for a numeric key, but stays whole
    // when IncludeNameExt is set and the key is not numeric; a name without a dot is always whole.
    const qsizetype dot = FileName.indexOf(QLatin1Char('.'));
    if (dot >= 0 && (NumericKey || !IncludeNameExt))
        return FileName.left(dot);
    return FileName;
}

TLobImporter::TLobImporter(TDBObjectFactory& Factory, const TRunContext& Context) : TLobConverter(Factory, Context) {}

TLobImporter::~TLobImporter() = default;

void TLobImporter::Prepare()
{
    Session = ImportSession;
    LogTask();
    // Next increments before each file, so starting at -1 makes the first file 0.
    Index = -1;
    Scanner = std::make_unique<TFolderScanner>();
    DateParser = std::make_unique<TDateFormatParser>();
    Batch = std::make_unique<TImportBatch>(*Query->connection());
    // Marker names are cleared so that names from a previous task do not carry over.
    paramNames_.clear();
    ReadFieldTypes();
}

void TLobImporter::ReadFieldTypes()
{
    const TDBDictionary& dictionary = *DBFactory.GetDictionary();
    Query->close();
    Query->setForwardOnly(false);
    // "where 1=0" returns no rows but still gives the column types, read in select order: field 0
    // is the LOB column and field 1 the name column.
    Query->setSql(QStringLiteral("select ") + dictionary.QuoteName(ImportSession->LobField) + QLatin1Char(',') +
                  dictionary.QuoteName(ImportSession->NameField) + QStringLiteral(" from ") +
                  dictionary.QuoteTableName(ImportSession->Schema, ImportSession->Table) + QStringLiteral(" where 1=0"));
    Query->execute();
    LobFieldType = Query->field(0).dataType();
    NameFieldType = Query->field(1).dataType();
    Query->close();
    // The date layout is detected anew in each run.
    DateFormat.clear();
}

void TLobImporter::BeginConvert()
{
    // The statement is prepared before the folder is scanned, so a bad statement fails before any
    // file is listed.
    PrepareSQL();
    ScanFolder();
    TLobConverter::BeginConvert();
}

bool TLobImporter::UsesExtensionField() const
{
    const TLobImportSession& s = *ImportSession;
    // The extension column is used only when it differs from the name and LOB columns, so no
    // column appears twice in the statement.
    return s.UseMoreOptions && !s.ExtensionField.isEmpty() && s.ExtensionField != s.NameField &&
           s.ExtensionField != s.LobField;
}

bool TLobImporter::UsesFolderField() const
{
    const TLobImportSession& s = *ImportSession;
    return s.UseMoreOptions && !s.FolderField.isEmpty() && s.FolderField != s.NameField && s.FolderField != s.LobField &&
           s.FolderField != s.ExtensionField;
}

QString TLobImporter::ParamName(const QString& Column)
{
    // Each column keeps one name, so the markers in the SQL and the later paramByName lookups
    // agree.
    if (const auto found = paramNames_.constFind(Column); found != paramNames_.cend())
        return *found;
    QString name = Column;
    if (!isPlainIdentifier(Column)) {
        const TLobImportSession& s = *ImportSession;
        const QStringList taken{s.NameField, s.LobField, s.ExtensionField, s.FolderField};
        // Generated names count up from P__1, skipping any that equals a task column (in any case)
        // or is already given to another column; "Order Id" and "File Name" get P__1 and P__2.
        int n = 0;
        do
            name = QStringLiteral("P__%1").arg(++n);
        while (taken.contains(name, Qt::CaseInsensitive) || paramNames_.key(name).size() > 0);
    }
    paramNames_.insert(Column, name);
    return name;
}

void TLobImporter::PrepareSQL()
{
    const TLobImportSession& s = *ImportSession;
    Query->close();
    Query->setSql(s.Updates() ? BuildUpdateSQL() : BuildInsertSQL());
    Query->prepare();
    // Looked up once: per file only the values change.
    keyParam_ = &Query->paramByName(ParamName(s.NameField));
    lobParam_ = &Query->paramByName(ParamName(s.LobField));
    extParam_ = UsesExtensionField() ? &Query->paramByName(ParamName(s.ExtensionField)) : nullptr;
    folderParam_ = UsesFolderField() ? &Query->paramByName(ParamName(s.FolderField)) : nullptr;
    // The type of the key column decides how ImportFile checks and binds the key.
    numericKey_ = IsNumericFieldType(NameFieldType);
    dateKey_ = isDateKeyType(NameFieldType);
}

QString TLobImporter::BuildInsertSQL()
{
    const TDBDictionary& d = *DBFactory.GetDictionary();
    const TLobImportSession& s = *ImportSession;
    // The columns and the markers are built in the same order: name, LOB, then extension and
    // folder when used.
    QString columns = d.QuoteName(s.NameField) + QLatin1Char(',') + d.QuoteName(s.LobField);
    QString values = QLatin1Char(':') + ParamName(s.NameField) + QStringLiteral(",:") + ParamName(s.LobField);
    if (UsesExtensionField()) {
        columns += QLatin1Char(',') + d.QuoteName(s.ExtensionField);
        values += QStringLiteral(",:") + ParamName(s.ExtensionField);
    }
    if (UsesFolderField()) {
        columns += QLatin1Char(',') + d.QuoteName(s.FolderField);
        values += QStringLiteral(",:") + ParamName(s.FolderField);
    }
    return QStringLiteral("insert into ") + d.QuoteTableName(s.Schema, s.Table) + QStringLiteral(" (") + columns +
           QStringLiteral(") values (") + values + QLatin1Char(')');
}

QString TLobImporter::AppendParamAssignment(const QString& Column)
{
    return DBFactory.GetDictionary()->QuoteName(Column) + QStringLiteral(" = :") + ParamName(Column);
}

QString TLobImporter::BuildUpdateSQL()
{
    const TLobImportSession& s = *ImportSession;
    QString sql = QStringLiteral("update ") + DBFactory.GetDictionary()->QuoteTableName(s.Schema, s.Table) +
                  QStringLiteral(" set ") + AppendParamAssignment(s.LobField);
    if (UsesExtensionField())
        sql += QLatin1Char(',') + AppendParamAssignment(s.ExtensionField);
    if (UsesFolderField())
        sql += QLatin1Char(',') + AppendParamAssignment(s.FolderField);
    // An update changes only the LOB, extension and folder columns of the rows whose key column
    // equals the file's key.
    return sql + QStringLiteral(" where ") + AppendParamAssignment(s.NameField);
}

void TLobImporter::ScanFolder()
{
    const QString folder = os::userFilePath(ImportSession->LoadFolder);
    if (folder.isEmpty())
        throw Exception(QStringLiteral("The import task has no folder to load."));
    Scanner->Clear();
    // The trailing "/" lets ImportFile take the name as whatever follows the last "/".
    Scanner->SetFolder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    Scanner->SetMask(ImportMaskOf(ImportSession->Ext));
    Scanner->SetRecursive(ImportSession->IncludeSubFolder);
    Scanner->Scan();
}

void TLobImporter::CountTotal()
{
    Status.Total = Scanner->Count();
}

bool TLobImporter::HasNext()
{
    // With no files, Count()-1 is -1 and Index -1 is not below it, so the run reads nothing.
    return Index < Scanner->Count() - 1;
}

void TLobImporter::Next()
{
    ++Index;
}

void TLobImporter::ConvertOneRecord()
{
    const QString path = Scanner->File(Index);
    try {
        // A problem the scanner found fails the file before any batch is opened.
        if (const QString problem = Scanner->Problem(Index); !problem.isEmpty())
            throw FileError(problem);
        Batch->Open();
        ImportFile(path);
        // The batch records the file's index and size, so that it can be replayed and so that its
        // size counts.
        Batch->Added(Index, loadedBytes_);
    } catch (const std::exception& e) {
        // When the engine dropped the whole batch along with this failure, the files that batch
        // had already taken are run again.
        const bool dropped = Batch->WasDropped();
        FileFailed(path, e);
        if (dropped)
            ReplayFiles(Batch->TakeFiles());
    }
    // The commit check runs after a failed file as well.
    if (Batch->IsDue())
        CommitBatch();
}

void TLobImporter::FileFailed(const QString& Path, const std::exception& E)
{
    ++Status.Errors;
    QString text = Path;
    // A message containing this text gets a hint that the file is larger than the column allows.
    if (exceptionMessage(E).contains(QLatin1String("CLI0109E  String data right truncation. SQLSTATE=22001")))
        text += QStringLiteral("\r\nThe LOB file size is big then LOB Max Column Size.\r\n");
    HandleRecordError(text, E);
}

void TLobImporter::CommitBatch()
{
    try {
        Batch->Commit();
    } catch (const std::exception&) {
        // The failed batch's files are taken from it and each is imported again.
        ReplayFiles(Batch->TakeFiles());
    }
}

void TLobImporter::ReplayFiles(const std::vector<int>& Files)
{
    for (const int file : Files) {
        const QString path = Scanner->File(file);
        try {
            ImportFile(path);
        } catch (const std::exception& e) {
            FileFailed(path, e);
            // The file was counted as processed when it first went in.
            if (Status.Processed > 0)
                --Status.Processed;
        }
    }
}

void TLobImporter::FinishBatch()
{
    // Batch is null when Prepare did not get far enough to make it.
    if (!Batch)
        return;
    try {
        CommitBatch();
    } catch (const std::exception& e) {
        // The error is only logged, because Cleanup calls this.
        TLog::GetGlobalLogger()->Error(exceptionMessage(e));
    }
}

void TLobImporter::EndConvert()
{
    // The last batch is committed before the base ends the run.
    CommitBatch();
    TLobConverter::EndConvert();
}

void TLobImporter::ImportFile(const QString& Path)
{
    const TLobImportSession& s = *ImportSession;
    // Paths of the scan are "folder/name": the name is what follows the last "/".
    const QString name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString fileExt = os::fileExtension(name).mid(1); // without its dot
    QString key = ImportKeyOf(name, numericKey_, s.IncludeNameExt);

    if (numericKey_) {
        // Underscores are removed from a numeric key and the rest must parse as a 64-bit number:
        // "12_345.dat" gives "12345", while "12a" fails. The key is still bound as a string.
        key.remove(QLatin1Char('_'));
        bool ok = false;
        key.toLongLong(&ok);
        if (!ok)
            throw Exception(QLatin1Char('"') + key + QStringLiteral("\" can not insert to field \"") + s.NameField +
                            QLatin1Char('"'));
    }

    if (dateKey_) {
        // The layout comes from the first key that has one; a key that does not follow it
        // fails on its own.
        if (DateFormat.isEmpty()) {
            const QString format = DateParser->Detect(key);
            // Detect reports "Cannot Detect" when no known layout fits.
            if (format == QLatin1String("Cannot Detect"))
                throw Exception(QStringLiteral("\"%1\" is no date in any layout the import knows.").arg(key));
            DateFormat = format;
        }
        keyParam_->setDateTime(DateParser->Parse(key, DateFormat));
    } else {
        keyParam_->setString(key);
    }

    if (extParam_)
        extParam_->setString(fileExt);
    if (folderParam_) {
        // The folder column gets the file's folder, or with AfterLoadFolder only its last name:
        // "/data/in/sub/x.pdf" gives "/data/in/sub" or "sub".
        QString folder = QFileInfo(Path).path();
        if (s.AfterLoadFolder)
            folder = QFileInfo(folder).fileName();
        folderParam_->setString(folder);
    }

    // Text for a national character column is read as text (line ends made CR LF) and passed
    // on as the program's character bytes; a file in rich-text format goes as it is.
    std::unique_ptr<QTemporaryFile> converted;
    if (LobFieldType == dac::ftWideMemo && fileExt.compare(QLatin1String("rtf"), Qt::CaseInsensitive) != 0) {
        converted = ConvertTextFileToUtf8(Path);
        lobParam_->loadFromFile(converted->fileName(), dac::ftWideMemo);
    } else {
        lobParam_->loadFromFile(Path, LobFieldType);
    }
    // The size comes from the LOB now in the parameter, which for text is the converted file.
    loadedBytes_ = lobParam_->value().lob()->size();
    Query->execute();
}

void TLobImporter::Cleanup()
{
    // Open work is committed before the batch is destroyed and the query closed.
    FinishBatch();
    Batch.reset();
    Query->close();
    DateParser.reset();
    Scanner.reset();
}
