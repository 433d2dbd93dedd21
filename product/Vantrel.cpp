#include "product/Vantrel.h"

#include "platform/Exception.h"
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
