/*
 * Checks that OpenOracleDirect tries the server string as given, then its "sn=" form, then its
 * "sid=" form, and returns the string that opened. It moves on only after ORA-12505 on the first
 * try and ORA-12514 on the second. Any other error, or a failure of the third try, leaves the
 * function as thrown.
 */
#include "db/OracleDirectConnect.h"
#include "platform/Exception.h"
#include "tests/support/ExceptionMessage.h"

#include <QStringList>
#include <gtest/gtest.h>

// A connection that fails as told: the n-th attempt raises the n-th error (empty: it opens).
TEST(OracleDirectConnect, TriesTheSidThenTheServiceNameThenTheSidForm)
{
    struct Case {
        const char* name;
        QStringList errors;
        QStringList expectedAttempts;
        QString result; // empty: the last error passes
    };
    const QString sid = QStringLiteral("db:1521:ORCL");
    const QString sn = QStringLiteral("db:1521:sn=ORCL");
    const QString sidForm = QStringLiteral("db:1521:sid=ORCL");
    const Case cases[] = {
        {"opens at once", {""}, {sid}, sid},
        {"other error at once", {"ORA-12541: TNS:no listener"}, {sid}, {}},
        {"service name", {"ORA-12505: TNS:listener does not know of SID", ""}, {sid, sn}, sn},
        {"wrong password stops", {"ORA-12505: x", "ORA-01017: invalid username/password"}, {sid, sn}, {}},
        {"database not open stops", {"ORA-12505: x", "ORA-01109: database not open"}, {sid, sn}, {}},
        {"sid form", {"ORA-12505: x", "ORA-12514: unknown service", ""}, {sid, sn, sidForm}, sidForm},
        {"sid form fails", {"ORA-12505: x", "ORA-12514: x", "ORA-12505: again"}, {sid, sn, sidForm}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList attempts;
        // QStringList::value gives an empty string past the list's end, so an attempt with no
        // listed error opens.
        const auto open = [&](const QString& server) {
            const QString error = c.errors.value(attempts.size());
            attempts << server;
            if (!error.isEmpty())
                throw Exception(error);
        };
        if (c.result.isEmpty()) {
            try {
                OpenOracleDirect(sid, open);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                // The error that escapes is the one thrown by the last attempt made.
                EXPECT_EQ(e.message(), c.errors.value(attempts.size() - 1));
            }
        } else {
            EXPECT_EQ(OpenOracleDirect(sid, open), c.result);
        }
        EXPECT_EQ(attempts, c.expectedAttempts);
    }
}
