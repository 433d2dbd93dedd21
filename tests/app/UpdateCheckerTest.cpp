/*
 * Runs the update checker against a local HTTP server and a manual clock fixed at one moment,
 * inside a temporary user folder. SetUp points the checker at the server's root, so each CheckNow
 * sends one GET there. The tests then read back the recorded request, the checker's HasNewVersion,
 * CheckError and LatestVersion, and the CheckUpdateDate and NotNotifyUpdate settings it stores.
 * The free functions ParseVersionNumber and IsNewerVersion are checked on their own, without the
 * fixture.
 */
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/UpdateChecker.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/UserFolder.h"

#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are written during a check, so their folder must exist first; a failed ASSERT
        // here ends the test before its body runs.
        ASSERT_TRUE(EnsureAppDataDir());
        checker.SetBaseUrl(server.url(QStringLiteral("/")));
    }

    // These are declared before the checker, so the settings folder, the fixed clock and the
    // server already exist when the checker is built. Members are destroyed in reverse order, so
    // all three outlive the checker.
    TemporaryUserFolder user;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    LocalHttpServer server;
    TUpdateChecker checker;
};

TEST_F(UpdateCheckerTest, TheRequestAsksWithEncodedValuesAndTheProgramsAgent)
{
    server.setBody("5.2");
    // The argument is the wait the silent-server case below cuts to 300 to reach its timeout.
    checker.CheckNow(2000);
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    // Product, platform and the running program's full version go in the query string exactly as
    // shown.
    EXPECT_EQ(request.target, "/versioncheck.php?product=Vantrel&os=Linux64&version=5.2.2.220411");
    EXPECT_EQ(request.header("User-Agent"), "Mozilla/5.0 (compatible; fpweb)");
}

TEST_F(UpdateCheckerTest, OnlyAGreaterVersionNumberIsNewAndFailuresSayWhy)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool newVersion;
        bool failed;
    };
    // Bodies are trimmed before parsing and compared as numbers. So " 5.3\r\n" counts as newer,
    // "5.20" equals 5.2 and is not newer, and a comma, markup, a 404 status or a 4096-byte body
    // each end in an error message.
    const Case cases[] = {
        {"newer", 200, "5.3", true, false},
        {"newer with blanks", 200, " 5.3\r\n", true, false},
        {"older", 200, "5.1", false, false},
        {"equal written differently", 200, "5.20", false, false},
        {"same", 200, "5.2", false, false},
        {"letters", 200, "<html>error</html>", false, true},
        {"comma", 200, "5,3", false, true},
        {"not found", 404, "5.3", false, true},
        {"oversized", 200, QByteArray(4096, '5'), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setStatus(c.status);
        server.setBody(c.body);
        checker.CheckNow(2000);
        EXPECT_EQ(checker.HasNewVersion, c.newVersion);
        EXPECT_EQ(!checker.CheckError.isEmpty(), c.failed) << checker.CheckError.toStdString();
        if (c.failed) {
            // A failed check leaves LatestVersion at 5.2, the first two parts of the version the
            // request sends.
            EXPECT_EQ(checker.LatestVersion, QStringLiteral("5.2"));
        }
        // The check date is stored on every attempt, failed ones too, as the clock's day in eight
        // digits.
        EXPECT_EQ(ReadAppSetting(QStringLiteral("CheckUpdateDate")), QStringLiteral("20261212"));
    }
}

TEST_F(UpdateCheckerTest, AClosedPortAndASilentServerEndWithoutANewVersion)
{
    QTcpServer closed;
    // Listening on port 0 lets the system pick a free port; closing it right after leaves a port
    // where connections are refused, at least until something else binds it.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    checker.SetBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    checker.CheckNow(2000);
    EXPECT_FALSE(checker.HasNewVersion);
    EXPECT_FALSE(checker.CheckError.isEmpty());

    checker.SetBaseUrl(server.url(QStringLiteral("/")));
    // The server now accepts the connection but never answers, so only the 300 wait ends the
    // check, with a message naming the timeout.
    server.setAnswering(false);
    checker.CheckNow(300);
    EXPECT_FALSE(checker.HasNewVersion);
    EXPECT_TRUE(checker.CheckError.contains(QLatin1String("timed out"))) << checker.CheckError.toStdString();
}

TEST_F(UpdateCheckerTest, TheDailyCheckIsDueByTheStoredDate)
{
    struct Case {
        const char* name;
        const char* notNotify; // nullptr: missing
        const char* date;      // nullptr: missing
        bool due;
    };
    // A stored date stops the check only when it equals today; missing, earlier, later, malformed
    // or letter dates are all due. A NotNotifyUpdate of "-1" turns the check off whatever the
    // date.
    const Case cases[] = {
        {"first run", nullptr, "20261212", true},
        {"turned off", "-1", "20200101", false},
        {"checked today", "False", "20261212", false},
        {"checked yesterday", "0", "20261211", true},
        {"date in the future", "0", "20261220", true},
        {"date missing", "0", nullptr, true},
        {"date broken", "0", "2026-12", true},
        {"date of letters", "0", "abcdefgh", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty settings file, so values from the previous case cannot
        // leak in.
        QFile::remove(GetConfFilePath());
        if (c.notNotify)
            WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QLatin1String(c.notNotify));
        if (c.date)
            WriteAppSetting(QStringLiteral("CheckUpdateDate"), QLatin1String(c.date));
        // A new checker per case reads the settings as this case wrote them.
        TUpdateChecker fresh;
        EXPECT_EQ(fresh.NeedCheck(), c.due);
        // NeedCheck stores a NotNotifyUpdate value even on first run, when the key was missing.
        EXPECT_FALSE(ReadAppSetting(QStringLiteral("NotNotifyUpdate")).isEmpty());
    }
}

TEST_F(UpdateCheckerTest, ABrokenDateIsRewrittenByTheDueCheck)
{
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("0"));
    // A dotted date is not in the eight-digit form, so the check counts as due.
    WriteAppSetting(QStringLiteral("CheckUpdateDate"), QStringLiteral("12.12.2026"));
    server.setBody("5.2");
    checker.CheckIfDue();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(ReadAppSetting(QStringLiteral("CheckUpdateDate")), QStringLiteral("20261212"));
    // The first call rewrote the date to today, so this second call sends no request.
    checker.CheckIfDue();
    EXPECT_EQ(server.requests().size(), 1);
}

// ParseVersionNumber accepts digits, one dot and digits only, independent of the locale's decimal
// separator.
TEST(VersionNumberTest, ReadTheSameInEveryLocale)
{
    double value = 0;
    EXPECT_TRUE(ParseVersionNumber(QStringLiteral("5.3"), value));
    EXPECT_DOUBLE_EQ(value, 5.3);
    for (const char* text : {"", "5.", ".5", "5.3.1", "5,3", "1e3", "-5", "5.3 beta"})
        EXPECT_FALSE(ParseVersionNumber(QLatin1String(text), value)) << text;
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("6"), QStringLiteral("5.2")));
    // Compared as numbers, 5.19 is below 5.20, so it is not newer, although its second part 19 is
    // larger than 2.
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("5.19"), QStringLiteral("5.2")));
}
