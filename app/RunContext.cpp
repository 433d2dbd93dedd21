#include "app/RunContext.h"

// One default-constructed context, made on first use and shared by every caller.
const TRunContext& TRunContext::Unattended()
{
    static const TRunContext unattended;
    return unattended;
}
