#pragma once

#include <QString>
#include <QStringList>

// Removes characters <= 0x20 (blanks and control characters) at both ends.
QString Trim(const QString& s);

// Text to boolean with a default: "-1" and other non-zero numbers, "True" (any case) are
// true; "0" and "False" (any case) false; anything else, the empty text included, the default.
bool StrToBoolDef(const QString& text, bool defaultValue);

// Splits a text into lines at CR LF, LF or CR; a line end at the very end adds no empty line.
QStringList SplitLines(const QString& text);

// A "name=value" argument: its name, trimmed and lower-cased (empty when there is no "="), and
// its value after the first "=", trimmed. Every reader of the program's arguments uses these.
QString ArgumentName(const QString& argument);
QString ArgumentValue(const QString& argument);
