#include "transfer/ImportSession.h"

#include "platform/IniFile.h"

namespace {
const QString section = QStringLiteral("Import");
}

TLobImportSession::TLobImportSession()
{
    Filter = QStringLiteral("Import Lob Task (*.ilt)|*.ilt");
    DefaultExt = QStringLiteral("ilt");
    Section = section;
}

void TLobImportSession::SaveToFile(const QString& Name)
{
    TTaskSession::SaveToFile(Name);
    WriteToIni(Name);
}

void TLobImportSession::WriteToIni(const QString& Name) const
{
    IniFile ini(Name);
    ini.writeString(section, QStringLiteral("Schema"), Schema);
    ini.writeString(section, QStringLiteral("Table"), Table);
    ini.writeString(section, QStringLiteral("LobField"), LobField);
    ini.writeString(section, QStringLiteral("LoadFolder"), LoadFolder);
    ini.writeBool(section, QStringLiteral("IncludeSubFolder"), IncludeSubFolder);
    ini.writeString(section, QStringLiteral("NameField"), NameField);
    ini.writeBool(section, QStringLiteral("IncludeNameExt"), IncludeNameExt);
    ini.writeInteger(section, QStringLiteral("ImportType"), ImportType);
    ini.writeInteger(section, QStringLiteral("ExtType"), ExtType);
    ini.writeString(section, QStringLiteral("Ext"), Ext);
    ini.writeBool(section, QStringLiteral("UseMoreOptions"), UseMoreOptions);
    ini.writeString(section, QStringLiteral("ExtensionField"), ExtensionField);
    ini.writeString(section, QStringLiteral("FolderField"), FolderField);
    ini.writeBool(section, QStringLiteral("AfterLoadFolder"), AfterLoadFolder);
}

void TLobImportSession::LoadFromFile(const QString& Name)
{
    TTaskSession::LoadFromFile(Name);
    const IniFile ini(AbsolutePath(Name));
    Schema = ini.readString(section, QStringLiteral("Schema"));
    Table = ini.readString(section, QStringLiteral("Table"));
    LobField = ini.readString(section, QStringLiteral("LobField"));
    NameField = ini.readString(section, QStringLiteral("NameField"));
    LoadFolder = ini.readString(section, QStringLiteral("LoadFolder"));
    Ext = ini.readString(section, QStringLiteral("Ext"));
    ImportType = ini.readInteger(section, QStringLiteral("ImportType"), 0);
    ExtType = ini.readInteger(section, QStringLiteral("ExtType"), 0);
    IncludeSubFolder = ini.readBool(section, QStringLiteral("IncludeSubFolder"), false);
    IncludeNameExt = ini.readBool(section, QStringLiteral("IncludeNameExt"), false);
    UseMoreOptions = ini.readBool(section, QStringLiteral("UseMoreOptions"), true);
    ExtensionField = ini.readString(section, QStringLiteral("ExtensionField"));
    FolderField = ini.readString(section, QStringLiteral("FolderField"));
    AfterLoadFolder = ini.readBool(section, QStringLiteral("AfterLoadFolder"), false);
}

bool TLobImportSession::SameAs(const TTaskSession& Other) const
{
    const auto& o = dynamic_cast<const TLobImportSession&>(Other);
    return Schema == o.Schema && Table == o.Table && LobField == o.LobField && LoadFolder == o.LoadFolder &&
           IncludeSubFolder == o.IncludeSubFolder && NameField == o.NameField && IncludeNameExt == o.IncludeNameExt &&
           ImportType == o.ImportType && ExtType == o.ExtType && Ext == o.Ext && UseMoreOptions == o.UseMoreOptions &&
           ExtensionField == o.ExtensionField && FolderField == o.FolderField && AfterLoadFolder == o.AfterLoadFolder;
}

bool TLobImportSession::IsBlank() const
{
    return FileName.isEmpty() && IsFolderUnset(LoadFolder);
}

std::unique_ptr<TTaskSession> TLobImportSession::CreateNew() const
{
    return std::make_unique<TLobImportSession>();
}

QString TLobImportSession::GetDescription() const
{
    return DescribeSource() + QStringLiteral("\r\n") + DescribeTarget();
}

QString TLobImportSession::DescribeSource() const
{
    return QStringLiteral("From : ") + LoadFolder;
}

QString TLobImportSession::DescribeTarget() const
{
    return QStringLiteral("To : ") + Table;
}
