// Tests of the synchronous HTTP client against a local server.
#include "app/HttpClient.h"
#include "platform/Exception.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestPaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// gtest builds a new fixture for each test, so every test has its own server, status and request
// record.
class HttpClientTest : public ::testing::Test {
protected:
    LocalHttpServer server;
};

TEST_F(HttpClientTest, OnlyA2xxReplyIsASuccess)
{
    struct Case {
        int status;
        bool ok;
    };
    // Uses a fresh client per status. 2xx replies must not throw, while other codes must throw an
    // Exception whose message contains the code. lastStatus holds the code in both cases.
    for (const Case c : {Case{200, true}, Case{204, true}, Case{404, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        server.setStatus(c.status);
        HttpClient client;
        if (c.ok) {
            EXPECT_NO_THROW(client.post(server.url(), "text/plain", "x"));
        } else {
            try {
                client.post(server.url(), "text/plain", "x");
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().contains(QString::number(c.status))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(client.lastStatus(), c.status);
    }
}

TEST_F(HttpClientTest, GetSendsTheHeaderAndReturnsTheBody)
{
    server.setBody("5.3");
    HttpClient client;
    client.setHeader("X-Product", "Vantrel");
    // The path and query must reach the server unchanged, and the custom header must be found
    // under a lower-case name.
    EXPECT_EQ(client.get(server.url(QStringLiteral("/version.php?p=1"))), "5.3");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/version.php?p=1");
    EXPECT_EQ(server.requests()[0].header("x-product"), "Vantrel");
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut)
{
    server.setAnswering(false);
    HttpClient client;
    // The short timeout keeps the test quick. The server must still have received the request
    // once, so the timeout is on the reply, and the message must say the request timed out.
    client.setTimeoutMs(300);
    try {
        client.post(server.url(QStringLiteral("/report_exception.php")), "text/plain", "x");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("timed out"))) << e.message().toStdString();
    }
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, AnUnreadableFileFailsBeforeAnythingIsSent)
{
    HttpClient client;
    // The file is checked before any connection is made, so FileError is raised and the server
    // records no request.
    EXPECT_THROW(client.postMultipart(server.url(), {}, QStringLiteral("screenshot"), QStringLiteral("/nonexistent/x.jpg")),
                 FileError);
    EXPECT_TRUE(server.requests().isEmpty());
}
