// Enciphering and deciphering the passwords stored in logon sections.
#include "db/PasswordCipher.h"

#include "app/AppSettings.h"
#include "platform/Exception.h"

#include <QCryptographicHash>

#include <cstring>

// The DES block functions are deprecated in OpenSSL 3 but stay in libcrypto and need no
// provider; the saved files demand exactly this cipher.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

namespace {

constexpr int blockSize = 8;
const QString defaultPassphrase = QStringLiteral("69083");

// Copies at most 8 key bytes into a zeroed block, so the key 'abc' becomes a, b, c and five zero
// bytes. The unchecked setter takes the block without parity or weak-key checks.
DES_key_schedule keySchedule(const QByteArray& key)
{
    DES_cblock block{};
    for (int i = 0; i < blockSize && i < key.size(); ++i)
        block[i] = static_cast<unsigned char>(key[i]);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&block, &schedule);
    return schedule;
}

QByteArray crypt(const QByteArray& input, const QByteArray& key, int direction)
{
    DES_key_schedule schedule = keySchedule(key);
    QByteArray output;
    // Integer division drops a partial last block: 20 input bytes give 2 blocks and 16 output
    // bytes, and empty input gives empty output.
    const qsizetype blocks = input.size() / blockSize;
    output.resize(blocks * blockSize);
    for (qsizetype i = 0; i < blocks; ++i) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, input.constData() + i * blockSize, blockSize);
        // Each block is processed on its own with the same schedule, so equal plain blocks give
        // equal cipher blocks.
        DES_ecb_encrypt(&in, &out, &schedule, direction);
        std::memcpy(output.data() + i * blockSize, out, blockSize);
    }
    return output;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    throw Exception(QStringLiteral("Error: not a Hex String"));
}

} // namespace

QByteArray EncryptString(const QByteArray& Text, const QByteArray& Key)
{
    // A trailing zero byte could not survive the round trip, because DecryptString strips all
    // trailing zeros along with the padding.
    if (!Text.isEmpty() && Text.back() == '\0')
        throw Exception(QStringLiteral("Error: the last char is NULL char."));
    QByteArray padded = Text;
    // Pads to the next multiple of 8: a 5-byte text gets 3 zero bytes, and a 16-byte text gets
    // none.
    if (padded.size() % blockSize != 0)
        padded.append(blockSize - padded.size() % blockSize, '\0');
    return crypt(padded, Key, DES_ENCRYPT);
}

QByteArray DecryptString(const QByteArray& Cipher, const QByteArray& Key)
{
    QByteArray text = crypt(Cipher, Key, DES_DECRYPT);
    while (!text.isEmpty() && text.back() == '\0')
        text.chop(1);
    return text;
}

QString EncryptStringHex(const QString& Text, const QString& Key)
{
    return QString::fromLatin1(EncryptString(Text.toUtf8(), Key.toUtf8()).toHex().toUpper());
}

QString DecryptStringHex(const QString& Hex, const QString& Key)
{
    QByteArray cipher;
    // The test i + 1 < size keeps only full pairs, so 'ABC' yields one byte, 0xAB.
    for (qsizetype i = 0; i + 1 < Hex.size(); i += 2)
        cipher.append(static_cast<char>(HexToInt(Hex.mid(i, 2))));
    return QString::fromUtf8(DecryptString(cipher, Key.toUtf8()));
}

qint64 HexToInt(const QString& Hex)
{
    qint64 value = 0;
    for (const QChar c : Hex)
        value = value * 16 + hexDigit(c);
    return value;
}

QString PasswordCipherKeyText()
{
    QString passphrase = ReadAppSetting(QStringLiteral("PasswordCipherKey"));
    if (passphrase.isEmpty())
        passphrase = defaultPassphrase;
    // The digest is 32 lower-case hex characters. When this text is used as the key, keySchedule
    // takes only its first 8.
    return QString::fromLatin1(QCryptographicHash::hash(passphrase.toUtf8(), QCryptographicHash::Md5).toHex());
}
