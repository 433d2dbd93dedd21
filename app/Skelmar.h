#pragma once

#include "app/App.h"

// The services of this product and their factories. The concrete class of the product
// makes the objects of higher layers through the virtual factory methods.
class TSkelmar : public TDataApp {
public:
    ~TSkelmar() override;

    // Raises "TSkelmar not create." when there is none.
    static TSkelmar* Instance();

    // The inherited run, then the object is freed. The result is the process exit code.
    int Run() override;

protected:
    TSkelmar();
    // Registers the object as the singleton and creates its services. A failure is reported
    // (the error report in a window run; standard error and the debug log in a command-line
    // run), the half-built object is freed, and SilentAbort is raised.
    static void Construct(TSkelmar* App);
    virtual void CreateServices();
};
