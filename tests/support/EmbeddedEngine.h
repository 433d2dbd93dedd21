#pragma once

#include "platform/dac/Connection.h"

#include <QByteArray>
#include <QString>

// Points VANTREL_EMBEDDED_DB (every Oracle logon then opens that SQLite file) at a file for its
// own lifetime, and restores what was there before.
class EmbeddedEngineVariable {
public:
    explicit EmbeddedEngineVariable(const QString& path)
        : old_(qgetenv(dac::kEmbeddedDatabaseVariable)), wasSet_(qEnvironmentVariableIsSet(dac::kEmbeddedDatabaseVariable))
    {
        qputenv(dac::kEmbeddedDatabaseVariable, path.toLocal8Bit());
    }
    ~EmbeddedEngineVariable()
    {
        if (wasSet_)
            qputenv(dac::kEmbeddedDatabaseVariable, old_);
        else
            qunsetenv(dac::kEmbeddedDatabaseVariable);
    }
    EmbeddedEngineVariable(const EmbeddedEngineVariable&) = delete;
    EmbeddedEngineVariable& operator=(const EmbeddedEngineVariable&) = delete;

private:
    QByteArray old_;
    bool wasSet_;
};
