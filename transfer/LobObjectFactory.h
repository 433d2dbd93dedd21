#pragma once

#include "app/RunContext.h"

#include <memory>

class TDBObjectFactory;
class TLobExporter;
class TLobImporter;

// Makes the converters of the export and import executors on the application's factory.
class TLobObjectFactory {
public:
    // The context goes to the converters and, through the executors, to the tasks they run.
    explicit TLobObjectFactory(TDBObjectFactory& Factory, const TRunContext& Context = TRunContext::Unattended())
        : DBFactory(Factory), Context(Context)
    {
    }
    virtual ~TLobObjectFactory() = default;

    virtual std::unique_ptr<TLobImporter> CreateImporter();
    std::unique_ptr<TLobExporter> CreateExporter();

    TDBObjectFactory& DBFactory;
    const TRunContext& Context;
};
