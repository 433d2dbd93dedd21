#pragma once

#include "app/Skelmar.h"

#include <memory>

class TCmdLineProcessor;

// The concrete application object of Vantrel: it makes the services of the higher layers.
class TVantrel : public TSkelmar {
public:
    // The singleton; the first call creates it.
    static TSkelmar* Instance();

protected:
    TVantrel() = default;
    Owned<TLobObjectFactory> CreateLobObjectFactory() override;
    Owned<TSessionManager> CreateSessionManager() override;

    // The unattended run: the command-line processor with the database object factory and a
    // session object factory; its result is the exit code.
    TExitCode RunCommandLine() override;
    virtual std::unique_ptr<TCmdLineProcessor> CreateCmdLineProcessor();
};
