#pragma once

#include "platform/dac/Connection.h"

#include <QByteArray>
#include <QString>

// Sets an environment variable (or removes it, for a null value) for its own lifetime, and
// restores what was there before.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, value.toLocal8Bit());
    }
    ~ScopedEnvironmentVariable()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool wasSet_;
};

// Points VANTREL_EMBEDDED_DB (every Oracle logon then opens that SQLite file) at a file for its
// own lifetime, and restores what was there before.
class EmbeddedEngineVariable : public ScopedEnvironmentVariable {
public:
    explicit EmbeddedEngineVariable(const QString& path) : ScopedEnvironmentVariable(dac::kEmbeddedDatabaseVariable, path) {}
};
