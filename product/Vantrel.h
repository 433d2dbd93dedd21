#pragma once

#include "app/Skelmar.h"

// The concrete application object of Vantrel.
class TVantrel : public TSkelmar {
public:
    // The singleton; the first call creates it.
    static TSkelmar* Instance();

protected:
    TVantrel() = default;
};
