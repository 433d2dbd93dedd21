/*
 * Builds a new importer or exporter, owned by the caller, on the shared database factory and run
 * context.
 */
#include "transfer/LobObjectFactory.h"

#include "transfer/LobExporter.h"
#include "transfer/LobImporter.h"

std::unique_ptr<TLobImporter> TLobObjectFactory::CreateImporter()
{
    return std::make_unique<TLobImporter>(DBFactory, Context);
}

std::unique_ptr<TLobExporter> TLobObjectFactory::CreateExporter()
{
    return std::make_unique<TLobExporter>(DBFactory, Context);
}
