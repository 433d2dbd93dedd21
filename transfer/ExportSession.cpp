/*
 * Keeps the settings of one LOB export task and moves them between the object and the [Export]
 * section of a task file through one key table, exportKeys, which writeTaskKeys, readTaskKeys and
 * sameTaskKeys walk in the same order. The base TTaskSession saves and loads its own part first,
 * then this section is handled on the same file. Before a run, PrepareQuery turns the table,
 * column and naming settings into one select statement in Query, using the dictionary's name
 * quoting, so the later steps only need Query.
 */
#include "transfer/ExportSession.h"

#include "db/DBDictionary.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "transfer/TaskKeys.h"

namespace {

// One name serves reading, writing and Section, so the three stay the same.
const QString section = QStringLiteral("Export");

using S = TLobExportSession;
using K = TaskKeyKind;

// The [Export] section, in the order it is written.
const TaskKey<S> exportKeys[] = {
    {"FromType", K::Integer, integerField<&S::FromType>()},
    {"Schema", K::Text, &S::Schema},
    {"Table", K::Text, &S::Table},
    {"Where", K::OneLineSql, &S::Where},
    {"Query", K::OneLineSql, &S::Query},
    {"LobField", K::Text, &S::LobField},
    {"NameType", K::Integer, integerField<&S::NameType>()},
    {"NameField", K::Text, &S::NameField},
    {"ExtType", K::Integer, integerField<&S::ExtType>()},
    {"ExtField", K::Text, &S::ExtField},
    {"Ext", K::Text, &S::Ext},
    {"UnloadFolder", K::Text, &S::UnloadFolder},
    // -1 marks a file of the older form, which had only a yes/no switch (see LoadFromFile).
    {"SubFolderCreateType", K::Integer, integerField<&S::SubFolderCreateType>(), -1},
    {"SubCount", K::Integer, integerField<&S::SubCount>()},
    {"SubField", K::Text, &S::SubField},
};

} // namespace

TLobExportSession::TLobExportSession()
{
    Filter = QStringLiteral("Export Lob Task (*.elt)|*.elt");
    DefaultExt = QStringLiteral("elt");
    Section = section;
}

void TLobExportSession::SaveToFile(const QString& Name)
{
    // The base part is written before this section is added to the same file, which WriteToIni
    // opens again by Name.
    TTaskSession::SaveToFile(Name);
    WriteToIni(Name);
}

void TLobExportSession::WriteToIni(const QString& Name) const
{
    IniFile ini(Name);
    writeTaskKeys<S>(ini, section, *this, exportKeys);
}

void TLobExportSession::LoadFromFile(const QString& Name)
{
    TTaskSession::LoadFromFile(Name);
    // The section is read from AbsolutePath(Name), while the base part is given Name as passed.
    const IniFile ini(AbsolutePath(Name));
    readTaskKeys<S>(ini, section, *this, exportKeys);
    const int rule = static_cast<int>(SubFolderCreateType);
    // An older file with CreateSubFolder=1 and no SubFolderCreateType reads as ByCount; a newer
    // file holding 5 reads as None through SetSubFolderCreateType.
    if (rule == -1)
        SubFolderCreateType = ini.readBool(section, QStringLiteral("CreateSubFolder"), false) ? TSubFolderRule::ByCount
                                                                                            : TSubFolderRule::None;
    else
        SetSubFolderCreateType(rule);
}

bool TLobExportSession::SameAs(const TTaskSession& Other) const
{
    // A reference dynamic_cast throws std::bad_cast when Other is no export session.
    return sameTaskKeys<S>(*this, dynamic_cast<const TLobExportSession&>(Other), exportKeys);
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
    SubFolderCreateType = (Value == 1 || Value == 2) ? static_cast<TSubFolderRule>(Value) : TSubFolderRule::None;
}

QString TLobExportSession::DescribeSource() const
{
    if (FromType == TExportFrom::Table)
        return QStringLiteral("From : ") + Table;
    if (FromType == TExportFrom::Query)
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
    // The test uses the trimmed lower-case text, but Where is appended as written: "LIMIT 10"
    // gives "... LIMIT 10", while "id > 5" gives "... where id > 5".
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
        // Columns come in the order LOB, name, extension, sub-folder field, each only when its
        // setting asks for it: NameType FromField with ExtType Fixed selects the LOB and name
        // columns only.
        QString statement = QStringLiteral("select ") + Dictionary.QuoteName(LobField);
        if (NamesFromField())
            statement += QLatin1Char(',') + Dictionary.QuoteName(NameField);
        if (ExtensionFromField())
            statement += QLatin1Char(',') + Dictionary.QuoteName(ExtField);
        if (SubFolderCreateType == TSubFolderRule::ByField)
            statement += QLatin1Char(',') + Dictionary.QuoteName(SubField);
        statement += QStringLiteral(" from ") + Dictionary.QuoteTableName(Schema, Table);
        Query = BuildWhereClause(statement);
    }
    // Applied to a query the user wrote as well as to a built one.
    StripTrailingSemicolon();
}
