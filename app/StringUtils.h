// Plain text helpers shared by every layer: splitting, counting, searching and trimming strings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text helpers shared by every layer. Positions are 1-based; comparisons are exact and
// case-sensitive. None of them raises, except RegexMatchAll for an invalid expression.

// Splits the trimmed Text at every Delimiter; always at least one item (empty items stay).
QStringList SplitString(const QString& Text, QChar Delimiter);
// Non-overlapping occurrences of Sub in Text; 0 for an empty Sub.
int CountOccurrences(const QString& Sub, const QString& Text);
// 1-based position of the last Ch in S; -1 when there is none.
int LastCharPos(QChar Ch, const QString& S);
// Sub occurs in Text; false for an empty Sub.
bool StrContains(const QString& Text, const QString& Sub);
// The part of S after its last Ch; the whole S when Ch does not occur.
QString TextAfterLastChar(const QString& S, QChar Ch);
// The part of Text after / before the first Marker; empty when Marker does not occur.
QString TextAfter(const QString& Text, const QString& Marker);
QString TextBefore(const QString& Text, const QString& Marker);
// The text between the first StartMarker and the first EndMarker after it; empty when either is missing.
QString TextBetween(const QString& Text, const QString& StartMarker, const QString& EndMarker);
// Ch repeated up to Width, then S; S unchanged when it is already that long.
QString PadLeft(const QString& S, int Width, QChar Ch);
// The last N characters of S / S without them.
QString RightPart(const QString& S, int N);
QString DropRight(const QString& S, int N);
// S without its last character when that is Ch (only one is removed).
QString RemoveTrailingChar(const QString& S, QChar Ch);
// The bytes of S: its UTF-8 text.
QByteArray StringToBytes(const QString& S);
// For every match from left to right: the whole match, then the text of each capturing group
// (empty for a group that did not take part). Case-sensitive; "." also matches line breaks;
// "^" and "$" match only at the ends of the whole text. Nothing for an empty Text.
// Raises Exception for an invalid expression.
QStringList RegexMatchAll(const QString& Text, const QString& Expression);
