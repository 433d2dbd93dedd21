// The concrete application object of Vantrel, which makes the services of the higher layers.
#pragma once

#include "app/Skelmar.h"

#include <memory>

class TCmdLineProcessor;

// The concrete application object of Vantrel: it makes the services of the higher layers.
class TVantrel : public TSkelmar {
public:
    ~TVantrel() override;

    // The singleton; the first call creates it.
    static TSkelmar* Instance();

    // The platform name, and CR LF + "DB Version: " + the server version while connected.
    QString GetAppInfo() const override;
    bool Logon() override;
    // Both are the logon option of the one database logon.
    TDBLogonOption* GetSourceLogonOption() const override;
    TDBLogonOption* GetTargetLogonOption() const override;

protected:
    TVantrel() = default;
    // The factory for "Oracle", registered as both the source and the target factory.
    Owned<TDBObjectFactory> CreateDBObjectFactory() override;
    Owned<TLobObjectFactory> CreateLobObjectFactory() override;
    // The batch-file creator for the parameter name "task".
    Owned<TLogonBatchFileCreator> CreateBatchFileCreator() override;
    // Uses the batch-file creator.
    Owned<TSessionManager> CreateSessionManager() override;

    // The unattended run: the command-line processor with the database object factory and a
    // session object factory; its result is the exit code.
    TExitCode RunCommandLine() override;
    virtual std::unique_ptr<TCmdLineProcessor> CreateCmdLineProcessor();
};
