// Tests of SSH server key lengths and fingerprints against OpenSSH's own.
#include "platform/ssh/SshServerKey.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ssh-keygen's output; false when it failed.
bool runKeygen(const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    // Errors go into the same stream as normal output, so a caller that reads output also gets
    // what ssh-keygen writes to stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ssh-keygen"), arguments);
    // Gives false when the run takes longer than 60000 ms, never starts, or exits non-zero; output
    // is left untouched then.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return true;
}

// One parameter: a key type for ssh-keygen -t and a length for -b.
struct KeyCase {
    const char* type;
    int bits; // requested, and expected back
};

// gtest calls PrintTo to show a parameter in failure messages, for example "rsa 2048".
void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.type << ' ' << keyCase.bits;
}

class SshServerKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Length and fingerprint must match what OpenSSH itself says about the same key, since the user
// compares the confirmation text with the server's own fingerprint.
TEST_P(SshServerKeyTest, LengthAndFingerprintMatchOpenSsh)
{
    // Skipped rather than failed where ssh-keygen is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("ssh-keygen")).isEmpty())
        GTEST_SKIP() << "ssh-keygen is missing (Debian package openssh-client)";
    const KeyCase keyCase = GetParam();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/key");
    // -N with an empty string makes a key without a passphrase, -q keeps ssh-keygen quiet, and -f
    // writes key and key.pub into the temporary directory.
    ASSERT_TRUE(runKeygen({QStringLiteral("-q"), QStringLiteral("-t"), QString::fromLatin1(keyCase.type),
                           QStringLiteral("-b"), QString::number(keyCase.bits), QStringLiteral("-N"), QString(),
                           QStringLiteral("-f"), file}));

    QFile publicKey(file + QStringLiteral(".pub"));
    ASSERT_TRUE(publicKey.open(QIODevice::ReadOnly));
    // A .pub line holds the type name, the base64 key blob and a comment, separated by spaces;
    // fromBlob gets the first two.
    const QList<QByteArray> fields = publicKey.readAll().trimmed().split(' ');
    ASSERT_GE(fields.size(), 2);
    const SshServerKey key = SshServerKey::fromBlob(QString::fromLatin1(fields[0]), QByteArray::fromBase64(fields[1]));

    // "<bits> MD5:<fingerprint> <comment> (<TYPE>)"
    QString listing;
    ASSERT_TRUE(runKeygen({QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("md5"), QStringLiteral("-f"),
                           file + QStringLiteral(".pub")},
                          &listing));
    // Split on spaces, field 0 is the length and field 1 is the fingerprint with its "MD5:"
    // prefix.
    const QStringList expected = listing.split(QLatin1Char(' '));
    ASSERT_GE(expected.size(), 2);
    // The length is checked twice, against the requested bits and against ssh-keygen's own figure,
    // for example 521 in the ecdsa 521 case.
    EXPECT_EQ(key.bits, keyCase.bits);
    EXPECT_EQ(key.bits, expected[0].toInt());
    EXPECT_EQ(QStringLiteral("MD5:") + key.fingerprint, expected[1]);
    EXPECT_EQ(key.typeName, QString::fromLatin1(fields[0]));
}

INSTANTIATE_TEST_SUITE_P(KeyTypes, SshServerKeyTest,
                         ::testing::Values(KeyCase {"rsa", 2048}, KeyCase {"rsa", 3072}, KeyCase {"ecdsa", 256},
                                           KeyCase {"ecdsa", 384}, KeyCase {"ecdsa", 521}, KeyCase {"ed25519", 256}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // Names each instance from type and bits, such as "rsa2048" or
                             // "ed25519256"; gtest needs these names to be unique and made only of
                             // letters, digits and underscores.
                             return std::string(info.param.type) + std::to_string(info.param.bits);
                         });

TEST(SshServerKey, DamagedBlobGivesNoLengthInsteadOfReadingPastItsEnd)
{
    // "ssh-rsa", exponent, then a modulus whose length field claims more bytes than follow.
    QByteArray blob = QByteArray::fromHex("00000007") + "ssh-rsa" + QByteArray::fromHex("00000003010001")
        + QByteArray::fromHex("00000100ff");
    // The modulus length field 00000100 claims 256 bytes, but only the single ff byte follows. So
    // bits is 0, while a fingerprint is still given: 16 MD5 bytes as two hex digits each with 15
    // colons between them, 47 characters.
    const SshServerKey key = SshServerKey::fromBlob(QStringLiteral("ssh-rsa"), blob);
    EXPECT_EQ(key.bits, 0);
    EXPECT_EQ(key.fingerprint.size(), 16 * 3 - 1);
}

} // namespace
