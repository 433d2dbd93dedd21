// Reads an SSH server key's length from its wire form and takes its fingerprint.
#include "platform/ssh/SshServerKey.h"

#include <QCryptographicHash>

namespace {

// Reads the SSH wire form: 32-bit big-endian lengths followed by that many bytes.
class WireReader {
public:
    explicit WireReader(const QByteArray& data) : data_(data) {}

    bool next(QByteArray* field)
    {
        if (pos_ + 4 > data_.size())
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        pos_ += 4;
        if (length > quint32(data_.size() - pos_))
            return false;
        *field = data_.mid(pos_, qsizetype(length));
        pos_ += qsizetype(length);
        return true;
    }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

// Bits of a positive multiple-precision integer in the SSH form (big-endian, leading zero byte
// when the top bit is set).
int bitLength(const QByteArray& mpint)
{
    qsizetype first = 0;
    while (first < mpint.size() && mpint[first] == 0)
        ++first;
    if (first == mpint.size())
        return 0;
    int topBits = 0;
    for (auto top = static_cast<unsigned char>(mpint[first]); top != 0; top >>= 1)
        ++topBits;
    return int(mpint.size() - first - 1) * 8 + topBits;
}

int keyBits(const QString& typeName, const QByteArray& blob)
{
    if (typeName == QLatin1String("ssh-ed25519"))
        return 256;
    if (typeName == QLatin1String("ecdsa-sha2-nistp256"))
        return 256;
    if (typeName == QLatin1String("ecdsa-sha2-nistp384"))
        return 384;
    if (typeName == QLatin1String("ecdsa-sha2-nistp521"))
        return 521;
    WireReader reader(blob);
    QByteArray type, first, second;
    if (!reader.next(&type))
        return 0;
    if (type == "ssh-rsa" && reader.next(&first) && reader.next(&second))
        return bitLength(second); // exponent, then modulus
    if (type == "ssh-dss" && reader.next(&first))
        return bitLength(first); // the prime p
    return 0;
}

} // namespace

SshServerKey SshServerKey::fromBlob(const QString& typeName, const QByteArray& blob)
{
    SshServerKey key;
    key.typeName = typeName;
    key.blob = blob;
    key.fingerprint = QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Md5).toHex(':'));
    key.bits = keyBits(typeName, blob);
    return key;
}
