#include "product/Vantrel.h"

#include "platform/Exception.h"
#include "transfer/CmdLineProcessor.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"
#include "transfer/SessionManager.h"

TSkelmar* TVantrel::Instance()
{
    try {
        return TSkelmar::Instance();
    } catch (const Exception&) {
    }
    Construct(new TVantrel());
    return TSkelmar::Instance();
}

Owned<TSessionManager> TVantrel::CreateSessionManager()
{
    return Owned<TSessionManager>::adopt(std::make_unique<TSessionManager>());
}

Owned<TLobObjectFactory> TVantrel::CreateLobObjectFactory()
{
    return Owned<TLobObjectFactory>::adopt(std::make_unique<TLobObjectFactory>(*DBObjectFactory()));
}

std::unique_ptr<TCmdLineProcessor> TVantrel::CreateCmdLineProcessor()
{
    return std::make_unique<TLobCmdLineProcessor>();
}

TExitCode TVantrel::RunCommandLine()
{
    std::unique_ptr<TCmdLineProcessor> processor = CreateCmdLineProcessor();
    if (auto* lob = dynamic_cast<TLobCmdLineProcessor*>(processor.get()))
        lob->SetDBFactory(DBObjectFactory());
    TSkelmarSessionObjectFactory sessions(*LobObjectFactory());
    processor->SetSessionFactory(&sessions);
    return processor->Execute(Arguments());
}
