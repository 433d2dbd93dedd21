#pragma once

#include "tests/support/SqliteFixtures.h"

#include <QProcessEnvironment>
#include <QString>

// What an "Oracle" logon of a test reaches. Normally the embedded engine (VANTREL_EMBEDDED_DB
// names the SQLite file). When the test run names a client library in
// VANTREL_TEST_CLIENT_LIBRARY, the logon goes through the oci backend and that library, which
// serves the SQLite file named by OCI_STANDIN_DB: the same test then proves the same behaviour
// through the Oracle client's calls.
class OracleEngineForTest {
public:
    // Chooses for this process, until it goes.
    explicit OracleEngineForTest(const QString& databaseFile);
    ~OracleEngineForTest();
    OracleEngineForTest(const OracleEngineForTest&) = delete;
    OracleEngineForTest& operator=(const OracleEngineForTest&) = delete;

    // The client library the run names; empty for the embedded engine.
    static QString clientLibrary();
    // Chooses for a child process whose per-user folder is appDataDir (where it reads conf.ini).
    static void prepareChild(QProcessEnvironment& environment, const QString& databaseFile, const QString& appDataDir);

private:
    ScopedEnvironmentVariable embedded_;
    ScopedEnvironmentVariable standin_;
};
