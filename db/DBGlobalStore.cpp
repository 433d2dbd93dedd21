// The process-wide source and target database factories.
#include "db/DBGlobalStore.h"

TDBObjectFactory* TDBGlobalStore::SourceDBFactory = nullptr;
TDBObjectFactory* TDBGlobalStore::TargetDBFactory = nullptr;

bool TDBGlobalStore::IsDualLogon()
{
    return SourceDBFactory && TargetDBFactory && SourceDBFactory != TargetDBFactory;
}
