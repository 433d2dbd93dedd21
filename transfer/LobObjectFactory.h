#pragma once

#include <memory>

class TDBObjectFactory;
class TLobExporter;
class TLobImporter;

// Makes the converters of the export and import executors on the application's factory.
class TLobObjectFactory {
public:
    explicit TLobObjectFactory(TDBObjectFactory& Factory) : DBFactory(Factory) {}
    virtual ~TLobObjectFactory() = default;

    virtual std::unique_ptr<TLobImporter> CreateImporter();
    std::unique_ptr<TLobExporter> CreateExporter();

    TDBObjectFactory& DBFactory;
};
