// The makers of the windows that the main window opens but that are built elsewhere.
#include "ui/ChildWindows.h"

namespace {

TChildWindowMakers& installed()
{
    static TChildWindowMakers makers;
    return makers;
}

} // namespace

const TChildWindowMakers& childWindowMakers()
{
    return installed();
}

void setChildWindowMakers(const TChildWindowMakers& Makers)
{
    installed() = Makers;
}
