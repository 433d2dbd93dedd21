// Server texts and connect descriptors: a text in the direct form becomes a descriptor of the
// one fixed shape (no text adds clauses to it) or is refused; the logon splits any text.

#include "db/LogonOption.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciConnectString.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The structure of a descriptor: its parentheses and equal signs.
QString skeletonOf(const QString& descriptor)
{
    QString skeleton;
    for (QChar c : descriptor) {
        if (c == u'(' || c == u')' || c == u'=')
            skeleton += c;
    }
    return skeleton;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool direct = data[0] & 1;
    const QString text = fuzzText(data + 1, size - 1);

    static const QString sidShape = skeletonOf(dac::oci::connectStringFor(QStringLiteral("h:1:s"), true));
    static const QString serviceShape = skeletonOf(dac::oci::connectStringFor(QStringLiteral("h:1:sn=s"), true));
    try {
        const QString target = dac::oci::connectStringFor(text, direct);
        if (target != text) {
            const QString shape = skeletonOf(target);
            fuzzCheck(shape == sidShape || shape == serviceShape, "a descriptor has the fixed shape", target);
        }
    } catch (const dac::DatabaseError&) {
        // Refused with a message: nothing reaches the client.
    }
    try {
        dac::oci::sessionModeFor(text);
    } catch (const dac::DatabaseError&) {
    }

    TOracleDBLogonOption logon;
    logon.ParseServerString(text);
    logon.GetDatabaseString();
    return 0;
}
