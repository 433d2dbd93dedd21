// Tests of finding and loading the Oracle client library.
#include "platform/dac/Configuration.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciLibrary.h"
#include "platform/os/OracleHome.h"
#include "tests/platform/dac/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;
using namespace dac::oci;

namespace {

// Answers ORACLE_HOME with the given folder and every other name with an empty string, so that
// once it is installed with setOracleHomeSource the test chooses the home that library lookup
// sees.
class FixedOracleHome : public OracleHomeSource {
public:
    explicit FixedOracleHome(QString home) : home_(std::move(home)) {}
    QString value(const QString& name) const override
    {
        return name == QLatin1String("ORACLE_HOME") ? home_ : QString();
    }

private:
    QString home_;
};

// Returns the message of the DatabaseError that loadClientLibrary throws; if loading succeeds, the
// test fails and an empty string comes back.
QString loadError(const QStringList& candidates)
{
    try {
        loadClientLibrary(candidates);
    } catch (const DatabaseError& e) {
        return e.message();
    }
    ADD_FAILURE() << "the library loaded";
    return {};
}

// The platform's client library file name, which ends every candidate list as a bare name.
const QString kFileName = clientLibraryFileName();

} // namespace

TEST(OciLibraryTest, CandidatesGoFromTheSettingToTheOracleHomeToTheSystemPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
#if defined(Q_OS_WIN)
    // On Windows the home's library is looked for under bin, elsewhere under lib.
    const QString homeLib = QStringLiteral("/opt/oracle/home/bin/") + kFileName;
#else
    const QString homeLib = QStringLiteral("/opt/oracle/home/lib/") + kFileName;
#endif
    // Order: the setting as given, then the home's bin or lib folder, then the home itself, then
    // the bare file name.
    EXPECT_EQ(clientLibraryCandidates(QStringLiteral("/x/libclntsh.so.19.1"), QStringLiteral("/opt/oracle/home")),
        QStringList({ QStringLiteral("/x/libclntsh.so.19.1"), homeLib,
            QStringLiteral("/opt/oracle/home/") + kFileName, kFileName }));
    // A folder as the setting means the library file inside it.
    EXPECT_EQ(clientLibraryCandidates(folder.path(), QString()),
        QStringList({ QDir(folder.path()).filePath(kFileName), kFileName }));
    // A blank setting and an empty home leave only the bare name.
    EXPECT_EQ(clientLibraryCandidates(QStringLiteral("  "), QString()), QStringList({ kFileName }));
}

TEST(OciLibraryTest, NoLibraryNamesEveryPlaceTriedAndHowToInstallTheClient)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = QDir(folder.path()).filePath(kFileName);
    // Neither path exists; the message must list both and point to Instant Client, the
    // OracleClientLibrary setting and ORACLE_HOME.
    const QString message = loadError({ missing, QStringLiteral("libvantrel_no_such_client.so") });
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("libvantrel_no_such_client.so"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Oracle Instant Client"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("OracleClientLibrary"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("ORACLE_HOME"))) << message.toStdString();
}

TEST(OciLibraryTest, ALibraryWithoutTheFunctionsIsRefusedNamingThem)
{
    // FAKE_CLIENT_LIBRARY is the path of a built library that exports none of the client
    // functions; loading it must fail, naming the missing functions and the file.
    const QString fake = QStringLiteral(FAKE_CLIENT_LIBRARY);
    const QString message = loadError({ fake });
    EXPECT_TRUE(message.contains(QStringLiteral("lacks the functions"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("OCIEnvNlsCreate"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("OCIStmtPrepare2"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("OCIRowidToChar"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QFileInfo(fake).fileName())) << message.toStdString();
}

TEST(OciLibraryTest, TheLogonLibraryComesFromTheSettingAndTheOracleHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FixedOracleHome source(home.path());
    // Installs the fixed home and the setting globally; both are undone before the checks run.
    setOracleHomeSource(&source);
    dac::configure({QStringLiteral(FAKE_CLIENT_LIBRARY)});
    QString message;
    try {
        // clientLibrary builds its candidates from the configured setting and the home, so its
        // message names the home folder as well.
        clientLibrary();
    } catch (const DatabaseError& e) {
        message = e.message();
    }
    dac::configure({});
    setOracleHomeSource(nullptr);
    EXPECT_TRUE(message.contains(QStringLiteral("OCIEnvNlsCreate"))) << message.toStdString();
    EXPECT_TRUE(message.contains(home.path())) << message.toStdString();
}
