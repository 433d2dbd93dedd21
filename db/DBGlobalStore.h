// The process-wide source and target database factories.
#pragma once

#include <QString>

class TDBObjectFactory;

// The process-wide source and target factories (not owned), set by the application object at
// start-up. In this program both are the one factory.
class TDBGlobalStore {
public:
    TDBGlobalStore() = delete;

    static TDBObjectFactory* SourceDBFactory;
    static TDBObjectFactory* TargetDBFactory;

    // True only when both are set and are different objects.
    static bool IsDualLogon();
};
