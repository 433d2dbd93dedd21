#pragma once

#include "app/Skelmar.h"

// The concrete application object of Vantrel: it makes the services of the higher layers.
class TVantrel : public TSkelmar {
public:
    // The singleton; the first call creates it.
    static TSkelmar* Instance();

protected:
    TVantrel() = default;
    Owned<TSessionManager> CreateSessionManager() override;
};
