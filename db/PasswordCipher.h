// The cipher of the passwords stored in logon sections.
#pragma once

#include <QByteArray>
#include <QString>

// The cipher of the passwords that logon sections store: DES in electronic-codebook mode
// (each 8-byte block on its own) with zero-byte padding, written as upper-case hexadecimal.
// The key is the first 8 bytes of the key text, padded with zero bytes when shorter.
// Cipher text made with another key deciphers without error into a wrong text.

// Raises "Error: the last char is NULL char." when Text ends with a zero byte.
QByteArray EncryptString(const QByteArray& Text, const QByteArray& Key);
// Deciphers the whole 8-byte blocks (a shorter rest is ignored) and removes the trailing
// zero bytes.
QByteArray DecryptString(const QByteArray& Cipher, const QByteArray& Key);

// EncryptString of the UTF-8 text, two upper-case hexadecimal digits per byte.
QString EncryptStringHex(const QString& Text, const QString& Key);
// The inverse: digits in pairs from the start (a last single digit is ignored), either letter
// case. Raises "Error: not a Hex String" for any other character.
QString DecryptStringHex(const QString& Hex, const QString& Key);
// The value of a text of hexadecimal digits (0 for an empty text); raises
// "Error: not a Hex String" for any other character.
qint64 HexToInt(const QString& Hex);

// The key text of saved passwords: the MD5 digest, in lower-case hexadecimal, of the
// conf.ini [App] setting PasswordCipherKey (the one every installation shares, "69083",
// when the setting is empty or missing).
QString PasswordCipherKeyText();
