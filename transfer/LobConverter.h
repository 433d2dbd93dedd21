#pragma once

#include "app/RunContext.h"
#include "platform/dac/DataSet.h"
#include "transfer/IterativeConverter.h"

#include <memory>

class TDBObjectFactory;
class TTaskSession;

// The base of the three LOB transfers (export, merge, import): a query on the application's
// connection and the task being run.
class TLobConverter : public TIterativeConverter {
public:
    // The query runs on the factory's connection; the factory's dictionary quotes names.
    // The context decides whether the task is logged (see LogTask).
    explicit TLobConverter(TDBObjectFactory& Factory, const TRunContext& Context = TRunContext::Unattended());
    ~TLobConverter() override;

    TDBObjectFactory& DBFactory;
    const TRunContext& Context;
    std::unique_ptr<dac::DataSet> Query;
    int Index = 0;
    TTaskSession* Session = nullptr;

protected:
    // In an interactive run: the task's description and a copy of it (recent.<ext> in the per-user
    // folder) go to the debug log.
    void LogTask();
};
