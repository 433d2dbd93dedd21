#pragma once

#include <QString>
#include <QStringList>

// The net service names (aliases) that the local Oracle client knows, read from its
// tnsnames.ora. Plain functions without state: every call looks everything up again, and
// nothing is ever written. Paths use "/".

// The named string value recorded for the Oracle home (see OracleHomeSource); empty when none.
QString ReadOracleRegValue(const QString& ValueName);
QString GetOracleHome();
// The Oracle home's TNS_ADMIN value or, when that is empty, the environment variable TNS_ADMIN.
QString GetTnsAdmin();
// Where tnsnames.ora is looked for, in order: the TNS_ADMIN folder, <home>/network/admin,
// <home>/net80/admin, then network/admin in the folder of the configured client library (an
// Instant Client). An empty TNS_ADMIN, home or library setting adds no candidate. The home is
// read once.
QStringList TnsNamesCandidates();
// The first candidate that is an existing file; empty when there is none.
QString GetTnsNamesPath();
// Clears List and fills it with the alias names of that file in file order, empty and repeated
// names included. A file that cannot be read logs a warning on "Global" and leaves List empty.
void LoadTnsAliases(QStringList& List);
// Folder + "/" + FileName; nothing is put between them when Folder is empty or already ends
// with a separator ("/", on Windows also "\").
QString JoinPathName(const QString& Folder, const QString& FileName);
