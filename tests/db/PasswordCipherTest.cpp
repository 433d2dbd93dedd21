/*
 * Checks the DES password cipher. EncryptString and DecryptString work on bytes with an eight-byte
 * key, and the Hex forms wrap them for text and give upper-case hex. PasswordCipherKeyText gives
 * the key from the "PasswordCipherKey" setting, or a default one when that setting is empty or
 * unset. Each test gets an empty per-user folder, so settings written by one test never reach
 * another.
 */
#include "db/PasswordCipher.h"

#include "app/AppSettings.h"
#include "platform/Exception.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/UserFolder.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {


// Runs each test with its own, empty per-user folder.
class PasswordCipher : public ::testing::Test {
protected:
    TemporaryUserFolder user_;
};

} // namespace

// The published DES examples (FIPS 81 and the textbook key schedule example).
TEST_F(PasswordCipher, DesBlockFunctionMeetsPublishedVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0123456789ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    };
    for (const Case& c : cases) {
        const QByteArray key = QByteArray::fromHex(c.key);
        const QByteArray plain = QByteArray::fromHex(c.plain);
        // The cipher text is compared as upper-case hex, the same case as the vectors.
        EXPECT_EQ(EncryptString(plain, key).toHex().toUpper(), QByteArray(c.cipher)) << c.key;
        EXPECT_EQ(DecryptString(QByteArray::fromHex(c.cipher), key), plain) << c.key;
    }
    // Deciphering drops the trailing zero bytes of the block 80 00 00 00 00 00 00 00.
    EXPECT_EQ(DecryptString(QByteArray::fromHex("95F8A5E5DD31D900"), QByteArray::fromHex("0101010101010101")),
              QByteArray::fromHex("80"));
}

TEST_F(PasswordCipher, SavedPasswordsOfExistingFilesStillDecipher)
{
    struct Case {
        const char* password;
        const char* hex;
    };
    const Case cases[] = {{"tiger", "784F7E325F85E4F4"}, {"password", "2D9B82EC12089027"}};
    // With no setting written the default key applies; these fixed cipher texts must keep
    // deciphering to the same passwords.
    const QString key = PasswordCipherKeyText();
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptStringHex(c.password, key), c.hex) << c.password;
        EXPECT_EQ(DecryptStringHex(c.hex, key), c.password) << c.password;
        // Lower-case hex digits decipher the same as upper-case ones.
        EXPECT_EQ(DecryptStringHex(QString::fromLatin1(c.hex).toLower(), key), c.password) << c.password;
    }
    // The same key when the setting holds the shared passphrase itself.
    WriteAppSetting("PasswordCipherKey", "69083");
    EXPECT_EQ(EncryptStringHex("tiger", PasswordCipherKeyText()), "784F7E325F85E4F4");
}

TEST_F(PasswordCipher, PassphraseComesFromTheSetting)
{
    WriteAppSetting("PasswordCipherKey", "my own secret");
    const QString key = PasswordCipherKeyText();
    const QString hex = EncryptStringHex("tiger", key);
    EXPECT_NE(hex, "784F7E325F85E4F4");
    EXPECT_EQ(DecryptStringHex(hex, key), "tiger");
    // An empty setting falls back to the default key and gives the fixed cipher text again.
    WriteAppSetting("PasswordCipherKey", "");
    EXPECT_EQ(EncryptStringHex("tiger", PasswordCipherKeyText()), "784F7E325F85E4F4");
}

TEST_F(PasswordCipher, RoundTripsEveryPasswordAndPadsToWholeBlocks)
{
    const QString key = PasswordCipherKeyText();
    struct Case {
        QString password;
        int digits;
    };
    // Every eight bytes of UTF-8 make one block of sixteen hex digits. "12345678" fills one block,
    // "123456789" needs two, and the accented text is fifteen bytes, so it also needs two. An
    // inner zero byte and outer spaces survive the round trip.
    const Case cases[] = {
        {"", 0},
        {"a", 16},
        {"12345678", 16},
        {"123456789", 32},
        {QString::fromUtf8("päss wörd €"), 32},
        {QString::fromUtf8("a\0b", 3), 16},
        {" lead and trail ", 32},
    };
    for (const Case& c : cases) {
        const QString hex = EncryptStringHex(c.password, key);
        EXPECT_EQ(hex.size(), c.digits) << c.password.toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(DecryptStringHex(hex, key), c.password) << c.password.toStdString();
    }
}

TEST_F(PasswordCipher, IgnoresAnOddDigitAndAShortLastBlock)
{
    const QString key = PasswordCipherKeyText();
    // A lone trailing digit, or a tail of four digits short of a whole block, is ignored. Three
    // bytes make no block at all, so the result is empty.
    EXPECT_EQ(DecryptStringHex("784F7E325F85E4F47", key), "tiger");
    EXPECT_EQ(DecryptStringHex("784F7E325F85E4F4ABCD", key), "tiger");
    EXPECT_EQ(DecryptString(QByteArray::fromHex("78E19D"), key.toUtf8()), QByteArray());
}

TEST_F(PasswordCipher, KeyIsPaddedWithZeroBytesOrCutToEightBytes)
{
    const QByteArray text = "secret";
    // A short key is padded to eight bytes with zeros, and a long one is cut to its first eight.
    EXPECT_EQ(EncryptString(text, "abc"), EncryptString(text, QByteArray("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(EncryptString(text, "abcdefghXYZ"), EncryptString(text, "abcdefgh"));
    // The lowest bit of each key byte is the standard's parity bit: "h" and "i" make one key.
    EXPECT_EQ(EncryptString(text, "abcdefgh"), EncryptString(text, "abcdefgi"));
    EXPECT_NE(EncryptString(text, "abcdefgh"), EncryptString(text, "abcdefgj"));
    // Empty text gives empty hex, even with an empty key.
    EXPECT_EQ(EncryptStringHex("", ""), "");
}

TEST_F(PasswordCipher, WrongKeyGivesAWrongPasswordWithoutError)
{
    const QString hex = EncryptStringHex("tiger", PasswordCipherKeyText());
    QString deciphered;
    // Nothing checks the key, so a wrong one yields other bytes without throwing.
    EXPECT_NO_THROW(deciphered = DecryptStringHex(hex, "another key"));
    EXPECT_NE(deciphered, "tiger");
}

TEST_F(PasswordCipher, RejectsGarbageAndATrailingZeroCharacter)
{
    const QString key = PasswordCipherKeyText();
    // Each string holds a character that is not a hex digit: Z, '-', 'x' or a space.
    for (const char* garbage : {"78E19D71ZZ12FAF8", "78E19D719B12FAF-", "0x12345678901234", "78 E1"})
        EXPECT_EQ(messageOf([&] { DecryptStringHex(garbage, key); }), "Error: not a Hex String") << garbage;
    // A trailing zero is refused by both entry points, since deciphering drops trailing zero bytes
    // and such a text could not come back intact.
    EXPECT_EQ(messageOf([&] { EncryptStringHex(QString::fromUtf8("abc\0", 4), key); }),
              "Error: the last char is NULL char.");
    EXPECT_EQ(messageOf([&] { EncryptString(QByteArray("\0", 1), "k"); }), "Error: the last char is NULL char.");
}

TEST_F(PasswordCipher, HexToIntReadsBothLetterCases)
{
    // An empty string reads as 0.
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("ff"), 255);
    EXPECT_EQ(HexToInt("1A2b"), 0x1A2B);
    EXPECT_EQ(HexToInt("09"), 9);
    EXPECT_EQ(messageOf([] { HexToInt("G"); }), "Error: not a Hex String");
}
