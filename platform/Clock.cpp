// The program's current clock: the system clock unless a test installs its own.
#include "platform/Clock.h"

namespace {
Clock* current = nullptr;
}

Clock& appClock()
{
    static SystemClock system;
    return current ? *current : system;
}

void setAppClock(Clock* replacement)
{
    current = replacement;
}
