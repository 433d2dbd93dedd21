#pragma once

#include "platform/dac/SqlLexer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dac {

class ConnectionBackend;
class DataSet;

// The environment variable of the embedded engine: when it names a file, every connection
// whose provider is "Oracle" opens that SQLite database through the sqlite backend instead
// (user name, password, server, port and database are not used).
inline constexpr const char* kEmbeddedDatabaseVariable = "VANTREL_EMBEDDED_DB";

// A connection to one database. The provider name (exact, case-sensitive) chooses the
// backend: "SQLite" opens the SQLite database file named by database(); "Oracle" opens an
// Oracle server through the client library (or the embedded engine, see above). Statements
// commit by themselves (auto-commit), except inside an explicit transaction.
//
// The settings are read when open() runs; changing them while connected takes effect at the
// next open. A connection is not copied; data sets and scripts keep a plain pointer to it.
class Connection {
public:
    Connection();
    ~Connection(); // closes the connection first
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& providerName() const { return providerName_; }
    void setProviderName(const QString& name) { providerName_ = name; }
    const QString& userName() const { return userName_; }
    void setUserName(const QString& name) { userName_ = name; }
    const QString& password() const { return password_; }
    void setPassword(const QString& password) { password_ = password; }
    const QString& server() const { return server_; }
    void setServer(const QString& server) { server_ = server; }
    int port() const { return port_; }
    void setPort(int port) { port_ = port; }
    const QString& database() const { return database_; }
    void setDatabase(const QString& database) { database_ = database; }

    // Provider options, "name=value" (for Oracle: Direct, UseUnicode, CharLength, ConnectMode).
    // Names are matched without regard to case; the backend reads them at open.
    const QStringList& options() const { return options_; }
    void setOptions(const QStringList& options) { options_ = options; }
    QString option(const QString& name) const; // empty when not set
    void setOption(const QString& name, const QString& value);

    // Opens the connection (nothing when already open). Raises DatabaseError with the
    // engine's message; for a provider without a backend "Provider \"NAME\" is not supported";
    // for a missing database file of the embedded engine or the sqlite backend a message
    // naming the file (no new empty database is made).
    void open();
    // Closes every data set still open on the connection, then the connection. Never raises.
    void close();
    bool isConnected() const { return backend_ != nullptr; }

    // An explicit transaction (DatabaseError "Not connected" when closed). Between
    // startTransaction and commit or rollback, statements are not committed one by one. A
    // failing statement undoes only itself; should the engine end the whole transaction after
    // a failure, inTransaction() is false afterwards and everything since startTransaction is
    // undone. commit and rollback do nothing outside a transaction. Closing the connection
    // undoes an open transaction.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // The server's version text; for the embedded engine "Embedded SQLite engine " and the
    // SQLite version. Empty when not connected.
    QString serverVersion() const;
    // Whether the open connection runs on the embedded engine in place of Oracle.
    bool isEmbedded() const { return embedded_; }

    // The lexical rules of SQL texts on this connection: Oracle for the provider "Oracle"
    // (also on the embedded engine, whose texts are the program's Oracle SQL), SQLite for
    // "SQLite".
    SqlDialect sqlDialect() const;

    // For the layer's own classes: the open backend (DatabaseError "Not connected" when closed).
    ConnectionBackend& backend() const;
    // Data sets register while they are bound to the connection, so that close() closes them.
    void attachDataSet(DataSet* dataSet);
    void detachDataSet(DataSet* dataSet);

private:
    QString providerName_;
    QString userName_;
    QString password_;
    QString server_;
    int port_ = 0;
    QString database_;
    QStringList options_;
    std::unique_ptr<ConnectionBackend> backend_;
    bool embedded_ = false;
    std::vector<DataSet*> dataSets_;
};

} // namespace dac
