// Basic text helpers: trimming, booleans from text and splitting into lines.
#pragma once

#include <QString>
#include <QStringList>

// Removes characters <= 0x20 (blanks and control characters) at both ends.
QString Trim(const QString& s);
// The same rule as Trim, without a copy: s without the blanks and control characters around it.
QStringView TrimmedView(QStringView s);

// Text to boolean with a default: "-1" and other non-zero numbers, "True" (any case) are
// true; "0" and "False" (any case) false; anything else, the empty text included, the default.
bool StrToBoolDef(const QString& text, bool defaultValue);

// Splits a text into lines at CR LF, LF or CR; a line end at the very end adds no empty line.
QStringList SplitLines(const QString& text);

// A size for people: "0 bytes", "1 byte", "512 bytes", "16 KiB", "1.5 MiB", "2 GiB" (binary
// units, one decimal where it is not 0, the C locale's decimal point).
QString FormatByteSize(qint64 bytes);
// A "name=value" argument: its name, trimmed and lower-cased (empty when there is no "="), and
// its value after the first "=", trimmed. Every reader of the program's arguments uses these.
QString ArgumentName(const QString& argument);
QString ArgumentValue(const QString& argument);
