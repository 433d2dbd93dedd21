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
