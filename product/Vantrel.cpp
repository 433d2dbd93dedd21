#include "product/Vantrel.h"

#include "platform/Exception.h"

TSkelmar* TVantrel::Instance()
{
    try {
        return TSkelmar::Instance();
    } catch (const Exception&) {
    }
    Construct(new TVantrel());
    return TSkelmar::Instance();
}
