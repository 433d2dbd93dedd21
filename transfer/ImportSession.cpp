/*
 * Maps the import task's fields to keys of the [Import] section through one table. Saving, loading
 * and comparing all walk that table, so a key added to it is written, read and compared alike.
 * Saving and loading first let TTaskSession handle its part of the file, then handle this section.
 */
#include "transfer/ImportSession.h"

#include "transfer/TaskKeys.h"

namespace {

const QString section = QStringLiteral("Import");

using S = TLobImportSession;
using K = TaskKeyKind;

// The [Import] section, in the order it is written.
const TaskKey<S> importKeys[] = {
    {"Schema", K::Text, &S::Schema},
    {"Table", K::Text, &S::Table},
    {"LobField", K::Text, &S::LobField},
    {"LoadFolder", K::Text, &S::LoadFolder},
    {"IncludeSubFolder", K::Flag, &S::IncludeSubFolder},
    {"NameField", K::Text, &S::NameField},
    {"IncludeNameExt", K::Flag, &S::IncludeNameExt},
    {"ImportType", K::Integer, integerField<&S::ImportType>()},
    {"ExtType", K::Integer, integerField<&S::ExtType>()},
    {"Ext", K::Text, &S::Ext},
    // A file without this key comes from a form that always used the optional columns.
    {"UseMoreOptions", K::Flag, &S::UseMoreOptions, 1},
    {"ExtensionField", K::Text, &S::ExtensionField},
    {"FolderField", K::Text, &S::FolderField},
    {"AfterLoadFolder", K::Flag, &S::AfterLoadFolder},
};

} // namespace

TLobImportSession::TLobImportSession()
{
    Filter = QStringLiteral("Import Lob Task (*.ilt)|*.ilt");
    DefaultExt = QStringLiteral("ilt");
    Section = section;
}

void TLobImportSession::SaveToFile(const QString& Name)
{
    // The base class writes its part first; WriteToIni then opens the same file to add the
    // [Import] section.
    TTaskSession::SaveToFile(Name);
    WriteToIni(Name);
}

void TLobImportSession::WriteToIni(const QString& Name) const
{
    IniFile ini(Name);
    writeTaskKeys<S>(ini, section, *this, importKeys);
}

void TLobImportSession::LoadFromFile(const QString& Name)
{
    TTaskSession::LoadFromFile(Name);
    // The section is read from AbsolutePath(Name).
    readTaskKeys<S>(IniFile(AbsolutePath(Name)), section, *this, importKeys);
}

bool TLobImportSession::SameAs(const TTaskSession& Other) const
{
    // The reference form of dynamic_cast throws std::bad_cast when Other is another kind of
    // session.
    return sameTaskKeys<S>(*this, dynamic_cast<const TLobImportSession&>(Other), importKeys);
}

bool TLobImportSession::IsBlank() const
{
    // A task counts as blank while it has no file and no load folder set.
    return FileName.isEmpty() && IsFolderUnset(LoadFolder);
}

std::unique_ptr<TTaskSession> TLobImportSession::CreateNew() const
{
    return std::make_unique<TLobImportSession>();
}

QString TLobImportSession::GetDescription() const
{
    // The source and the target are shown on two lines, joined by "\r\n".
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
