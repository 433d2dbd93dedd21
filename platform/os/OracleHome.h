// Where the installed Oracle client records its settings.
#pragma once

#include <QString>

// Where the installed Oracle client records its settings (ORACLE_HOME, TNS_ADMIN, ...): the
// registry of the Oracle home on Windows, the process environment elsewhere. Read only.
class OracleHomeSource {
public:
    virtual ~OracleHomeSource() = default;
    // The named string value; empty when there is none.
    virtual QString value(const QString& name) const = 0;
};

// Windows: the string value under HKEY_LOCAL_MACHINE\SOFTWARE\ORACLE, looked for in HOME0, then
// in the last sub-key whose name starts with "KEY", then in every sub-key in listed order. A value
// that exists but is not a string raises Exception. Elsewhere: the environment variable.
class SystemOracleHomeSource : public OracleHomeSource {
public:
    QString value(const QString& name) const override;
};

// The source in use; the system's unless a test replaced it.
const OracleHomeSource& oracleHomeSource();
// Installs another source (nullptr restores the system's). The caller keeps ownership.
void setOracleHomeSource(const OracleHomeSource* replacement);
