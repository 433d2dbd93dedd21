// Tests of the messages and codes of the Oracle client library's errors.
#include "platform/dac/oci/OciErrors.h"
#include "tests/platform/dac/QtPrinters.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace dac;
using namespace dac::oci;

namespace {

// Builds a 3072-byte zero-filled buffer with the text at its start, in the shape of the buffer the
// client fills; the zero after the text ends it.
QByteArray record(const char* text)
{
    QByteArray bytes(3072, '\0');
    std::memcpy(bytes.data(), text, std::strlen(text));
    return bytes;
}

TEST(OciErrorsTest, KeepsTheServersTextWithItsOraCode)
{
    struct Case {
        sb4 code;
        const char* text;
        const char* expected;
    } cases[] = {
        { 1017, "ORA-01017: invalid username/password; logon denied\n",
            "ORA-01017: invalid username/password; logon denied" },
        { 12505, "ORA-12505: TNS:listener does not currently know of SID given in connect descriptor\n",
            "ORA-12505: TNS:listener does not currently know of SID given in connect descriptor" },
        { 1109, "ORA-01109: database not open  \r\n", "ORA-01109: database not open" },
        { 6550, "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X' must be declared\n",
            "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X' must be declared" },
        { 1400, "ORA-01400: cannot insert NULL into (\"SCOTT\".\"DOCS\".\"ÄNAME\")\n",
            "ORA-01400: cannot insert NULL into (\"SCOTT\".\"DOCS\".\"ÄNAME\")" },
        { 12541, "", "ORA-12541" },
        { 28, "", "ORA-00028" },
    };
    // The trailing newline, spaces and carriage return are trimmed while inner newlines are kept,
    // so a PL/SQL error keeps both of its lines. With no text the message falls back to ORA- and
    // the code padded to five digits, so 28 gives ORA-00028.
    for (const Case& c : cases)
        EXPECT_EQ(ociErrorMessage(OCI_ERROR, c.code, record(c.text)), QString::fromUtf8(c.expected));
}

TEST(OciErrorsTest, ReadsTheTextOnlyUpToItsEnd)
{
    QByteArray bytes = record("ORA-00942: table or view does not exist\n");
    // Writes stale text after the terminating zero, at offset 100; the expected message shows that
    // reading stops at the first zero rather than at the buffer's end.
    std::memcpy(bytes.data() + 100, "left over from an earlier error", 31);
    EXPECT_EQ(ociErrorMessage(OCI_ERROR, 942, bytes), QStringLiteral("ORA-00942: table or view does not exist"));
}

TEST(OciErrorsTest, WithoutTextOrCodeNamesTheStatus)
{
    EXPECT_TRUE(ociErrorMessage(OCI_INVALID_HANDLE, 0, QByteArray()).contains(QStringLiteral("invalid handle")));
    // With neither text nor code, the status is named instead, OCI_STILL_EXECUTING by its number
    // -3123.
    EXPECT_TRUE(ociErrorMessage(OCI_STILL_EXECUTING, 0, QByteArray()).contains(QStringLiteral("-3123")));
}

// Stands in for the client's OCIErrorGet: one record, ORA-01017.
sword fakeErrorGet(void*, ub4 recordNumber, OraText*, sb4* code, OraText* buffer, ub4 size, ub4)
{
    // Any record past the first reports OCI_NO_DATA.
    if (recordNumber != 1)
        return OCI_NO_DATA;
    const char text[] = "ORA-01017: invalid username/password; logon denied\n";
    *code = 1017;
    // Copies at most size bytes, so a smaller buffer receives the text cut short.
    std::memcpy(buffer, text, std::min<size_t>(size, sizeof text));
    return OCI_SUCCESS;
}

TEST(OciErrorsTest, TheErrorCarriesTheOraNumberAsItsCode)
{
    OciFunctions api;
    api.OCIErrorGet = &fakeErrorGet;
    int handle = 0;
    // ociError reads the record through api.OCIErrorGet, which here is the fake; the ORA number
    // becomes code().
    const DatabaseError error = ociError(api, &handle, OCI_HTYPE_ERROR, OCI_ERROR);
    EXPECT_EQ(error.code(), 1017);
    EXPECT_EQ(error.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    // An invalid handle has no record to read.
    const DatabaseError invalid = ociError(api, &handle, OCI_HTYPE_ERROR, OCI_INVALID_HANDLE);
    // The code is then 0, and the message names the status.
    EXPECT_EQ(invalid.code(), 0);
    EXPECT_TRUE(invalid.message().contains(QStringLiteral("invalid handle")));
}

} // namespace
