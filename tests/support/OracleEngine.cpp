/*
 * Chooses whether an "Oracle" logon of this process, or of a child process, reaches the SQLite
 * file through the embedded engine or through the client library the test run names. Exactly one
 * of two environment variables gets the file and the other is removed. The data access layer is
 * configured with that library, which is empty for the embedded engine, until the object is
 * destroyed.
 */
#include "tests/support/OracleEngine.h"

#include "platform/IniFile.h"
#include "platform/dac/Configuration.h"

#include <QDir>

namespace {

constexpr const char* kClientLibraryVariable = "VANTREL_TEST_CLIENT_LIBRARY";
constexpr const char* kStandinDatabaseVariable = "OCI_STANDIN_DB";

// A null result makes ScopedEnvironmentVariable remove the variable instead of setting it.
QString orNull(bool chosen, const QString& value)
{
    return chosen ? value : QString();
}

} // namespace

QString OracleEngineForTest::clientLibrary()
{
    return qEnvironmentVariable(kClientLibraryVariable);
}

OracleEngineForTest::OracleEngineForTest(const QString& databaseFile)
    : embedded_(dac::kEmbeddedDatabaseVariable, orNull(clientLibrary().isEmpty(), databaseFile)),
      standin_(kStandinDatabaseVariable, orNull(!clientLibrary().isEmpty(), databaseFile))
{
    dac::configure({clientLibrary()});
}

OracleEngineForTest::~OracleEngineForTest()
{
    dac::configure({});
}

void OracleEngineForTest::prepareChild(QProcessEnvironment& environment, const QString& databaseFile,
                                       const QString& appDataDir)
{
    const QString library = clientLibrary();
    if (library.isEmpty()) {
        environment.insert(QString::fromLatin1(dac::kEmbeddedDatabaseVariable), databaseFile);
        return;
    }
    // Removed so that an embedded setting inherited from this process cannot send the child past
    // the client library.
    environment.remove(QString::fromLatin1(dac::kEmbeddedDatabaseVariable));
    environment.insert(QString::fromLatin1(kStandinDatabaseVariable), databaseFile);
    // The child finds the library name in conf.ini of its per-user folder, so the folder must
    // exist before the file is written.
    QDir().mkpath(appDataDir);
    IniFile(QDir(appDataDir).filePath(QStringLiteral("conf.ini"))).writeString(QStringLiteral("App"),
        QStringLiteral("OracleClientLibrary"), library);
}
