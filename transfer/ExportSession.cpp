#include "transfer/ExportSession.h"

#include "db/DBDictionary.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "transfer/TaskText.h"

namespace {
const QString section = QStringLiteral("Export");
}

TLobExportSession::TLobExportSession()
{
    Filter = QStringLiteral("Export Lob Task (*.elt)|*.elt");
    DefaultExt = QStringLiteral("elt");
    Section = section;
}

void TLobExportSession::SaveToFile(const QString& Name)
{
    TTaskSession::SaveToFile(Name);
    WriteToIni(Name);
}

void TLobExportSession::WriteToIni(const QString& Name) const
{
    IniFile ini(Name);
    ini.writeInteger(section, QStringLiteral("FromType"), FromType);
    ini.writeString(section, QStringLiteral("Schema"), Schema);
    ini.writeString(section, QStringLiteral("Table"), Table);
    ini.writeString(section, QStringLiteral("Where"), SqlToOneLine(Where));
    ini.writeString(section, QStringLiteral("Query"), SqlToOneLine(Query));
    ini.writeString(section, QStringLiteral("LobField"), LobField);
    ini.writeInteger(section, QStringLiteral("NameType"), NameType);
    ini.writeString(section, QStringLiteral("NameField"), NameField);
    ini.writeInteger(section, QStringLiteral("ExtType"), ExtType);
    ini.writeString(section, QStringLiteral("ExtField"), ExtField);
    ini.writeString(section, QStringLiteral("Ext"), Ext);
    ini.writeString(section, QStringLiteral("UnloadFolder"), UnloadFolder);
    ini.writeInteger(section, QStringLiteral("SubFolderCreateType"), SubFolderCreateType);
    ini.writeInteger(section, QStringLiteral("SubCount"), SubCount);
    ini.writeString(section, QStringLiteral("SubField"), SubField);
}

void TLobExportSession::LoadFromFile(const QString& Name)
{
    TTaskSession::LoadFromFile(Name);
    const IniFile ini(AbsolutePath(Name));
    FromType = ini.readInteger(section, QStringLiteral("FromType"), 0);
    Schema = ini.readString(section, QStringLiteral("Schema"));
    Table = ini.readString(section, QStringLiteral("Table"));
    Where = ini.readString(section, QStringLiteral("Where"));
    Query = ini.readString(section, QStringLiteral("Query"));
    LobField = ini.readString(section, QStringLiteral("LobField"));
    NameType = ini.readInteger(section, QStringLiteral("NameType"), 0);
    NameField = ini.readString(section, QStringLiteral("NameField"));
    ExtType = ini.readInteger(section, QStringLiteral("ExtType"), 0);
    ExtField = ini.readString(section, QStringLiteral("ExtField"));
    Ext = ini.readString(section, QStringLiteral("Ext"));
    UnloadFolder = ini.readString(section, QStringLiteral("UnloadFolder"));
    // Older task files had only a yes/no switch for sub-folders.
    const int rule = ini.readInteger(section, QStringLiteral("SubFolderCreateType"), -1);
    if (rule == -1)
        SubFolderCreateType = ini.readBool(section, QStringLiteral("CreateSubFolder"), false) ? 1 : 0;
    else
        SetSubFolderCreateType(rule);
    SubCount = ini.readInteger(section, QStringLiteral("SubCount"), 0);
    SubField = ini.readString(section, QStringLiteral("SubField"));
}

bool TLobExportSession::SameAs(const TTaskSession& Other) const
{
    const auto& o = dynamic_cast<const TLobExportSession&>(Other);
    return FromType == o.FromType && Schema == o.Schema && Table == o.Table && Where == o.Where &&
           Query == o.Query && LobField == o.LobField && NameType == o.NameType && NameField == o.NameField &&
           ExtType == o.ExtType && ExtField == o.ExtField && Ext == o.Ext && UnloadFolder == o.UnloadFolder &&
           SubFolderCreateType == o.SubFolderCreateType && SubCount == o.SubCount && SubField == o.SubField;
}

bool TLobExportSession::IsBlank() const
{
    return FileName.isEmpty() && IsFolderUnset(UnloadFolder);
}

std::unique_ptr<TTaskSession> TLobExportSession::CreateNew() const
{
    return std::make_unique<TLobExportSession>();
}

QString TLobExportSession::GetDescription() const
{
    return DescribeSource() + QStringLiteral("\r\n") + DescribeTarget();
}

void TLobExportSession::SetSubFolderCreateType(int Value)
{
    SubFolderCreateType = (Value == 1 || Value == 2) ? Value : 0;
}

QString TLobExportSession::DescribeSource() const
{
    if (FromType == 0)
        return QStringLiteral("From : ") + Table;
    if (FromType == 1)
        return QStringLiteral("From : ") + Query;
    return {};
}

QString TLobExportSession::DescribeTarget() const
{
    return QStringLiteral("To : ") + UnloadFolder;
}

QString TLobExportSession::BuildWhereClause(const QString& Text) const
{
    const QString w = Trim(Where).toLower();
    if (w.isEmpty())
        return Text;
    if (w.startsWith(QLatin1String("where")) || w.startsWith(QLatin1String("limit")))
        return Text + QLatin1Char(' ') + Where;
    return Text + QStringLiteral(" where ") + Where;
}

void TLobExportSession::StripTrailingSemicolon()
{
    if (Query.endsWith(QLatin1Char(';')))
        Query.chop(1);
}

void TLobExportSession::PrepareQuery(const TDBDictionary& Dictionary)
{
    if (Query.isEmpty()) {
        QString statement = QStringLiteral("select ") + Dictionary.QuoteName(LobField);
        if (NameType == 0)
            statement += QLatin1Char(',') + Dictionary.QuoteName(NameField);
        if (ExtType == 0)
            statement += QLatin1Char(',') + Dictionary.QuoteName(ExtField);
        if (SubFolderCreateType == 2)
            statement += QLatin1Char(',') + Dictionary.QuoteName(SubField);
        statement += QStringLiteral(" from ") + Dictionary.QuoteTableName(Schema, Table);
        Query = BuildWhereClause(statement);
    }
    StripTrailingSemicolon();
}
