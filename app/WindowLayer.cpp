// The installed windows layer, if any.
#include "app/WindowLayer.h"

namespace {

TWindowLayer* installed = nullptr;

} // namespace

TWindowLayer* windowLayer()
{
    return installed;
}

void setWindowLayer(TWindowLayer* Layer)
{
    installed = Layer;
}
