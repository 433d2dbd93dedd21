/*
 * Checks how connectStringFor turns a server setting into the text handed to the Oracle client,
 * and how sessionModeFor reads the logon mode. Each ServerCase in kServers runs through one
 * parameterised test. A host:port:SID text, or host:port:sn=service, becomes a full DESCRIPTION
 * descriptor with fixed connect timeouts. Any other text passes on unchanged unless direct is set.
 * Texts that would inject clauses, or that carry a bad host, port or name, are refused with a
 * DatabaseError. The session-mode tests map logon dialog mode names, with or without the cm prefix
 * and in any case, to OCI mode constants.
 */
#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciConnectString.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac;
using namespace dac::oci;

namespace {

// One row of the table: expected is the whole string connectStringFor must return, or nullptr when
// it must throw; reason is then a piece the error message has to contain, and it is empty for
// accepted rows.
struct ServerCase {
    const char* server;
    bool direct;
    const char* expected; // nullptr: refused
    const char* reason;   // a part of the refusal's message
};

// Lets gtest name a failing instance by its input; expected and reason are left out.
void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << '"' << c.server << "\" direct=" << c.direct;
}

class ConnectStringTest : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ConnectStringTest, BuildsOrRefuses)
{
    const ServerCase& c = GetParam();
    const QString server = QString::fromUtf8(c.server);
    // An accepted case compares the whole descriptor, so any change to the timeouts or to the
    // clause order breaks every direct-form row.
    if (c.expected) {
        EXPECT_EQ(connectStringFor(server, c.direct), QString::fromUtf8(c.expected));
        return;
    }
    // A refused case must throw DatabaseError; a returned string is reported along with the text
    // that was built, and an exception of any other type escapes and fails the test.
    try {
        const QString built = connectStringFor(server, c.direct);
        ADD_FAILURE() << "accepted as " << built.toStdString();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        // Every refusal, whatever its reason, must also show the expected form host:port:SID.
        EXPECT_TRUE(e.message().contains(QStringLiteral("host:port:SID"))) << e.message().toStdString();
    }
}

// Example: db.example.com:1521:ORCL splits on its two colons into host, port 1521 and SID ORCL;
// sid=, sn= or SN= before the third part picks SID or SERVICE_NAME. With direct=true that form is
// required, so ORCL or host:port/service is refused, while with direct=false they are handed on.
// Ports 0, 70000, +1521, 1521x and an empty port fail, as do empty names, spaces, parentheses, a
// non-ASCII host and a fourth part.
const ServerCase kServers[] = {
    { "db.example.com:1521:ORCL", true,
        "(DESCRIPTION=(CONNECT_TIMEOUT=20)(TRANSPORT_CONNECT_TIMEOUT=10)(ADDRESS=(PROTOCOL=TCP)(HOST=db.example.com)(PORT=1521))(CONNECT_DATA=(SID=ORCL)))", "" },
    { "10.0.0.7:1522:sn=sales.example.com", true,
        "(DESCRIPTION=(CONNECT_TIMEOUT=20)(TRANSPORT_CONNECT_TIMEOUT=10)(ADDRESS=(PROTOCOL=TCP)(HOST=10.0.0.7)(PORT=1522))(CONNECT_DATA=(SERVICE_NAME=sales.example.com)))", "" },
    { "db-1_a:1521:sid=X$1#-b", false,
        "(DESCRIPTION=(CONNECT_TIMEOUT=20)(TRANSPORT_CONNECT_TIMEOUT=10)(ADDRESS=(PROTOCOL=TCP)(HOST=db-1_a)(PORT=1521))(CONNECT_DATA=(SID=X$1#-b)))", "" },
    { "127.0.0.1:4217:SN=orclpdb", false,
        "(DESCRIPTION=(CONNECT_TIMEOUT=20)(TRANSPORT_CONNECT_TIMEOUT=10)(ADDRESS=(PROTOCOL=TCP)(HOST=127.0.0.1)(PORT=4217))(CONNECT_DATA=(SERVICE_NAME=orclpdb)))", "" },
    // Not the direct form: to the client unchanged.
    { "ORCL_ALIAS", false, "ORCL_ALIAS", "" },
    { "dbhost:1521/orclpdb.example.com", false, "dbhost:1521/orclpdb.example.com", "" },
    { "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1))(CONNECT_DATA=(SID=X)))", false,
        "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1))(CONNECT_DATA=(SID=X)))", "" },
    // Refused: texts that would add clauses to the descriptor or break its pieces.
    { "h:1:x)(ADDRESS=(HOST=evil)", false, nullptr, "SID or service name" },
    { "h:1521:ORCL)(SERVER=DEDICATED", true, nullptr, "SID or service name" },
    { "h:1521:sn=a)(INSTANCE_NAME=b", true, nullptr, "SID or service name" },
    { "evil)(HOST=x:1521:ORCL", false, nullptr, "host" },
    { "h (PORT=2):1521:ORCL", false, nullptr, "host" },
    { "hö:1521:ORCL", false, nullptr, "host" },
    { ":1521:ORCL", false, nullptr, "host" },
    { "h:1521x:ORCL", false, nullptr, "port" },
    { "h:+1521:ORCL", false, nullptr, "port" },
    { "h:0:ORCL", false, nullptr, "port" },
    { "h:70000:ORCL", false, nullptr, "port" },
    { "h::ORCL", false, nullptr, "port" },
    { "h:1521:", false, nullptr, "SID or service name" },
    { "h:1521:sn=", false, nullptr, "SID or service name" },
    { "h:1521:OR CL", false, nullptr, "SID or service name" },
    { "h:1521:ORCL:x", false, nullptr, "is not of the form" },
    { "ORCL", true, nullptr, "is not of the form" },
    { "h:1521/svc", true, nullptr, "is not of the form" },
};

INSTANTIATE_TEST_SUITE_P(Servers, ConnectStringTest, ::testing::ValuesIn(kServers));

TEST(SessionModeTest, ReadsEveryModeOfTheLogonDialogInAnyCase)
{
    // Empty text and cmNormal both give OCI_DEFAULT; the cm prefix is optional and letter case is
    // ignored, as the cmsysdba and SYSDBA rows show.
    const std::pair<const char*, ub4> modes[] = {
        { "", OCI_DEFAULT }, { "cmNormal", OCI_DEFAULT }, { "normal", OCI_DEFAULT },
        { "cmSYSDBA", OCI_SYSDBA }, { "cmsysdba", OCI_SYSDBA }, { "SYSDBA", OCI_SYSDBA },
        { "cmSYSOPER", OCI_SYSOPER }, { "cmSYSASM", OCI_SYSASM }, { "cmSYSBACKUP", OCI_SYSBKP },
        { "cmSYSDG", OCI_SYSDGD }, { "cmSYSKM", OCI_SYSKMT },
    };
    for (const auto& [text, mode] : modes)
        EXPECT_EQ(sessionModeFor(QString::fromLatin1(text)), mode) << text;
    // Pins the raw values of two of the constants the table relies on.
    EXPECT_EQ(OCI_SYSDBA, 2u);
    EXPECT_EQ(OCI_SYSOPER, 4u);
}

TEST(SessionModeTest, RefusesAnUnknownMode)
{
    // Texts that only begin like a known mode, or that carry extra characters, must not match by
    // prefix; each must throw with Unknown connect mode.
    for (const char* text : { "cmROOT", "sysdba; x", "cmSYSDBA2" }) {
        try {
            sessionModeFor(QString::fromLatin1(text));
            ADD_FAILURE() << text << " accepted";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Unknown connect mode"))) << e.message().toStdString();
        }
    }
}

} // namespace
