// The product's services and factories, made and freed in a fixed order.
#pragma once

#include "app/App.h"
#include "app/Owned.h"

class TDBObjectFactory;
class TLobObjectFactory;
class TSessionManager;
class TLogonBatchFileCreator;

// The services of this product and their factories. The objects of higher layers are made by
// the concrete class of the product through the virtual factory methods; this class owns them
// and frees them in a fixed order.
class TSkelmar : public TDataApp {
public:
    ~TSkelmar() override;

    // Raises "TSkelmar not create." when there is none.
    static TSkelmar* Instance();

    // The inherited run, then the object is freed. The result is the process exit code.
    int Run() override;

    TDBObjectFactory* DBObjectFactory() const { return DBObjectFactory_.get(); }
    TLobObjectFactory* LobObjectFactory() const { return LobObjectFactory_.get(); }
    TSessionManager* SessionManager() const { return SessionManager_.get(); }
    TLogonBatchFileCreator* BatchFileCreator() const { return BatchFileCreator_.get(); }

    // Closes the database connection and shows the logon dialog; true when connected
    // afterwards. False in a program without a database.
    virtual bool Logon() { return false; }

protected:
    TSkelmar();
    // Registers the object as the singleton and creates its services. A failure is reported
    // (the error report in a window run; standard error and the debug log in a command-line
    // run), the half-built object is freed, and SilentAbort is raised.
    static void Construct(TSkelmar* App);
    // Creates, in this order, the database object factory, the LOB object factory, the
    // batch-file creator and the session manager.
    virtual void CreateServices();

    virtual Owned<TDBObjectFactory> CreateDBObjectFactory() { return {}; }
    virtual Owned<TLobObjectFactory> CreateLobObjectFactory() { return {}; }
    virtual Owned<TLogonBatchFileCreator> CreateBatchFileCreator() { return {}; }
    // Made after the batch-file creator, which it uses.
    virtual Owned<TSessionManager> CreateSessionManager() { return {}; }

private:
    Owned<TDBObjectFactory> DBObjectFactory_;
    Owned<TLobObjectFactory> LobObjectFactory_;
    Owned<TLogonBatchFileCreator> BatchFileCreator_;
    Owned<TSessionManager> SessionManager_;
};
