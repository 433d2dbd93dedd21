#pragma once

#include "app/Skelmar.h"

// The concrete application object of Vantrel: it makes the services of the higher layers.
class TVantrel : public TSkelmar {
public:
    ~TVantrel() override;

    // The singleton; the first call creates it.
    static TSkelmar* Instance();

    // The platform name, and CR LF + "DB Version: " + the server version while connected.
    QString GetAppInfo() const override;
    bool Logon() override;
    // Both are the logon option of the one database logon.
    TDBLogonOption* GetSourceLogonOption() const override;
    TDBLogonOption* GetTargetLogonOption() const override;

protected:
    TVantrel() = default;
    // The factory for "Oracle", registered as both the source and the target factory.
    Owned<TDBObjectFactory> CreateDBObjectFactory() override;
    Owned<TSessionManager> CreateSessionManager() override;
};
