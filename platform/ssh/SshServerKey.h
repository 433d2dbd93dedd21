// The public host key an SSH server showed during the key exchange.
#pragma once

#include <QByteArray>
#include <QString>

// The public host key an SSH server showed during the key exchange.
struct SshServerKey {
    QString typeName;   // "ssh-ed25519", "ssh-rsa", "ecdsa-sha2-nistp256", ...
    QByteArray blob;    // the key in the SSH wire form
    QString fingerprint; // MD5 of the blob, lower-case hexadecimal byte pairs joined by ":"
    int bits = 0;        // key length in bits; 0 for a type we cannot measure

    // A key from its type name and wire form; fingerprint and length are worked out here.
    static SshServerKey fromBlob(const QString& typeName, const QByteArray& blob);
};
