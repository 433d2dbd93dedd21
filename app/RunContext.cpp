// The context of a run without windows, where nobody is asked and nothing is listed.
#include "app/RunContext.h"

const TRunContext& TRunContext::Unattended()
{
    static const TRunContext unattended;
    return unattended;
}
